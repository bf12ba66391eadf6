/*
 * Shows one customer's payments: two total cards in a band at the top, and below them a content
 * area rebuilt on every state change. The constructor builds the band and the scaffold, renders
 * once, then starts _loadPayments. _loadPayments fetches /customers/<id>/payments/, reads the rows
 * and both totals, and renders again. _render swaps the single widget in m_body for a spinner, a
 * "No payments" label or a scrolling list of cards from _buildPaymentCard. Per-payment members are
 * read with fallbacks, while top-level reply members of the wrong kind throw FormatException.
 */
#include "features/customers/screens/CustomerPaymentsScreen.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiPath.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/SnackBar.h"
#include "features/customers/screens/CustomerScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using customer_screens::text;

namespace {

// Shared tones: green for the total paid and for payments, red for the outstanding amount and for
// refunds, grey for secondary text.
const QColor red = AppColors::red500;
const QColor green = AppColors::green500;
const QColor grey = AppColors::grey600;

QString css(const QColor &color)
{
    return AppTheme::cssColor(color);
}

// A member that is missing or null reads as 0; one of another kind fails.
double totalOf(const Json &reply, const char *key)
{
    // Example: a null or missing "total_paid" reads 0, while "total_paid": "12" throws;
    // _loadPayments catches that and reports it.
    if (!reply.contains(key) || reply[key].is_null())
        return 0;
    if (!reply[key].is_number())
        throw FormatException(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key)));
    return reply[key].get<double>();
}

QList<Json> rowsOf(const Json &reply)
{
    QList<Json> rows;
    // A missing or null list gives no rows and so the "No payments" label. Every element must be
    // an object, so one bad element fails the whole list.
    if (!reply.contains("payments") || reply["payments"].is_null())
        return rows;
    const Json &list = reply["payments"];
    if (!list.is_array())
        throw FormatException(QStringLiteral("\"payments\" is not a list"));
    for (const Json &row : list) {
        if (!row.is_object())
            throw FormatException(QStringLiteral("a payment is not an object"));
        rows << row;
    }
    return rows;
}

// An amount that is not a number reads 0.
double amountOf(const Json &payment)
{
    // A row with no numeric amount shows as a payment of 0, unless its transaction_type reads
    // "refund".
    return payment.contains("amount") && payment["amount"].is_number() ? payment["amount"].get<double>() : 0;
}

bool isRefund(const Json &payment)
{
    // Either a negative amount or a "refund" transaction_type marks a refund. The card title uses
    // the absolute amount, so -25 shows as "Refund: " followed by the currency form of 25.
    return amountOf(payment) < 0 ||
           (payment.contains("transaction_type") && json::textForm(payment["transaction_type"]) == QLatin1String("refund"));
}

QString methodOf(const Json &payment)
{
    // Only a missing or null method gives "Cash"; a value of any other kind is shown through
    // json::textForm.
    if (!payment.contains("payment_method") || payment["payment_method"].is_null())
        return QStringLiteral("Cash");
    return json::textForm(payment["payment_method"]);
}

// "MMM dd, yyyy" from the time as written (a zoned time in UTC); today for a
// missing or unreadable date.
QString dateOf(const Json &payment)
{
    std::optional<QDateTime> time;
    if (payment.contains("payment_date") && payment["payment_date"].is_string())
        time = IsoDateTime::tryParse(QString::fromStdString(payment["payment_date"].get<std::string>()));
    if (!time)
        time = Clock::now();
    // A time carrying a zone or offset is converted to UTC before its date is taken, while a local
    // time keeps its own date. For example, 01:00 at +02:00 falls on the previous UTC day.
    const QDate date = time->timeSpec() == Qt::LocalTime ? time->date() : time->toUTC().date();
    // The C locale keeps English month abbreviations whatever the system locale is.
    return QLocale::c().toString(date, QStringLiteral("MMM dd, yyyy"));
}

} // namespace

// m_container is held by reference, so the container must outlive this screen.
CustomerPaymentsScreen::CustomerPaymentsScreen(QString id, QString name, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_name(std::move(name)), m_container(container)
{
    setObjectName(QStringLiteral("customerPaymentsScreen"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *band = new QWidget(body);
    band->setObjectName(QStringLiteral("totalsBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#totalsBand { background: %1; }").arg(css(AppColors::grey100)));
    auto *cards = new QHBoxLayout(band);
    cards->setContentsMargins(16, 16, 16, 16);
    cards->setSpacing(16);
    // _buildTotalCard writes the label it creates through its reference parameter, filling
    // m_totalPaidText and m_outstandingText before _render uses them.
    cards->addWidget(_buildTotalCard(QStringLiteral("Total Paid"), m_totalPaidText, green, band), 1);
    cards->addWidget(_buildTotalCard(QStringLiteral("Outstanding"), m_outstandingText, red, band), 1);
    column->addWidget(band);
    // m_content is the slot _render refills; stretch 1 gives the list all the height left under
    // the band.
    m_content = new QVBoxLayout;
    column->addLayout(m_content, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(
        customer_screens::appBar(m_name + QStringLiteral(" - Payments"), this).bar, body));
    // This first render shows the zero totals; _loadPayments then sets loading and renders the
    // spinner straight away.
    _render();
    _loadPayments();
}

QWidget *CustomerPaymentsScreen::_buildTotalCard(const QString &label, QLabel *&value, const QColor &color,
                                                 QWidget *parent)
{
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("totalCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#totalCard { background: %1; border-radius: 12px; }").arg(css(AppColors::white)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->addWidget(text(label, AppTypography::bodyMedium(), grey, card));
    value = text(Formatters::currency(0), AppTypography::headlineSmall().withWeight(700), color, card);
    // The object name follows the label text, so any label other than "Total Paid" is named
    // "outstanding".
    value->setObjectName(label == QLatin1String("Total Paid") ? QStringLiteral("totalPaid") : QStringLiteral("outstanding"));
    column->addWidget(value);
    return card;
}

QCoro::Task<> CustomerPaymentsScreen::_loadPayments()
{
    m_isLoading = true;
    _render();
    // The QPointer turns null if the screen is destroyed during the await; each resume path
    // returns before touching members in that case.
    QPointer self(this);
    ApiClient &client = m_container.read(apiClientProvider);
    const QString path = QStringLiteral("/customers/") + ApiPath::segment(m_id) + QStringLiteral("/payments/");
    try {
        const ApiResponse response = co_await client.get(path);
        if (!self)
            co_return;
        const Json &reply = response.data;
        if (!reply.is_object())
            throw FormatException(QStringLiteral("the reply is not an object"));
        // In order: what was read before a failing member stays.
        m_payments = rowsOf(reply);
        m_totalPaid = totalOf(reply, "total_paid");
        m_outstanding = totalOf(reply, "outstanding");
        m_isLoading = false;
        _render();
    } catch (...) {
        if (!self)
            co_return;
        m_isLoading = false;
        _render();
        SnackBar::showMessage(this, QStringLiteral("Error: ") + errorText(std::current_exception()));
    }
}

void CustomerPaymentsScreen::_render()
{
    m_totalPaidText->setText(Formatters::currency(m_totalPaid));
    m_outstandingText->setText(Formatters::currency(m_outstanding));
    // Deleting the previous body also takes it out of m_content, so the layout only ever holds one
    // body. On the first call m_body is null and delete does nothing.
    delete m_body;
    if (m_isLoading) {
        m_body = ProgressIndicator::centred(this);
    } else if (m_payments.isEmpty()) {
        QLabel *empty = text(QStringLiteral("No payments"), AppTypography::bodyLarge(), grey, this);
        empty->setObjectName(QStringLiteral("noPayments"));
        empty->setAlignment(Qt::AlignCenter);
        m_body = empty;
    } else {
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("paymentList"));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(16, 16, 16, 16);
        rows->setSpacing(8);
        // One card per row, in the order the reply listed them.
        for (const Json &payment : m_payments)
            rows->addWidget(_buildPaymentCard(payment, list));
        rows->addStretch();
        scroll->setWidget(list);
        m_body = scroll;
    }
    m_content->addWidget(m_body);
}

QWidget *CustomerPaymentsScreen::_buildPaymentCard(const Json &payment, QWidget *parent)
{
    const bool refund = isRefund(payment);
    const QColor tone = refund ? red : green;
    QColor tint = tone;
    // The tint is the row's tone at 10% opacity, used for the icon circle.
    tint.setAlphaF(0.1);
    auto *card = new QWidget(parent);
    card->setObjectName(QStringLiteral("paymentCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#paymentCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                            .arg(css(AppColors::white), css(AppColors::grey200)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(16);
    auto *avatar = new QLabel(card);
    avatar->setPixmap(AppIcons::icon(refund ? QStringLiteral("reply") : QStringLiteral("payment"), tone).pixmap(22, 22));
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setFixedSize(40, 40);
    // A 20-pixel radius on the fixed 40-pixel square makes the background a circle.
    avatar->setStyleSheet(QStringLiteral("background: %1; border-radius: 20px;").arg(css(tint)));
    row->addWidget(avatar);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    QLabel *title = text((refund ? QStringLiteral("Refund: ") : QStringLiteral("Payment: ")) +
                             Formatters::currency(std::abs(amountOf(payment))),
                         AppTypography::titleSmall().withWeight(600), AppColors::nearBlack, card);
    title->setObjectName(QStringLiteral("paymentTitle"));
    texts->addWidget(title);
    QLabel *method = text(methodOf(payment), AppTypography::bodySmall(), grey, card);
    method->setObjectName(QStringLiteral("paymentMethod"));
    texts->addWidget(method);
    QLabel *date = text(dateOf(payment), AppTypography::bodySmall(), grey, card);
    date->setObjectName(QStringLiteral("paymentDate"));
    texts->addWidget(date);
    row->addLayout(texts, 1);
    // A reference that is not text is not shown.
    if (payment.contains("reference") && payment["reference"].is_string()) {
        QLabel *reference = text(QString::fromStdString(payment["reference"].get<std::string>()),
                                 AppTypography::labelSmall(), grey, card);
        reference->setObjectName(QStringLiteral("paymentReference"));
        row->addWidget(reference);
    }
    return card;
}
