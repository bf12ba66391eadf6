/*
 * Shows one sale return fetched by its id, with a print action and a link to the original sale.
 * _loadReturnDetails requests "/returns/<id>/" and sets m_loading, m_error and m_return. _render
 * then picks one page of a stacked widget (loading, error, empty or the scrolled content) and
 * rebuilds the content from m_return each time it shows it. The content holds a header, the
 * original-sale card, the returned items, a refund summary and, when present, the notes. Missing
 * fields fall back one by one, so a partial return still renders.
 */
#include "features/returns/screens/ReturnDetailScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiPath.h"
#include "core/services/Printing.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/returns/models/ReturnCodes.h"
#include "features/returns/models/ReturnFields.h"
#include "features/returns/screens/ReturnReceiptDocument.h"
#include "features/returns/screens/ReturnScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

using namespace returns_detail;

namespace {

// returnRed marks the refunded quantities and amounts throughout the page.
constexpr QColor returnRed = AppColors::systemRed;
constexpr int contentWidth = 760;

QString textOf(const Json &object, const char *key)
{
    return ReturnFields::text(json::member(object, key));
}

// Sets the name and returns the same label, so a label can be named inside the expression that
// adds it.
QLabel *named(QLabel *label, const char *objectName)
{
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

// "return_date", else "created_at", as the header shows it.
QString headerDate(const Json &saleReturn)
{
    // If both fields are null, or the text does not parse as an ISO date-time, the header reads
    // "Date not available" instead of an empty line.
    const Json &value = ReturnFields::either(saleReturn, "return_date", "created_at");
    const auto time = value.is_null() ? std::nullopt : IsoDateTime::tryParse(json::displayText(value));
    return time ? dateTimeLabel(*time) : QStringLiteral("Date not available");
}

// An icon, a grey label and ": ", and a bold value.
QWidget *infoRow(const QString &icon, const QString &label, const QString &value, const char *objectName)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 18, IconStyle::outlined, row));
    layout->addWidget(WidgetKit::textLabel(label + QStringLiteral(": "), AppTypography::bodyMedium().font(),
                                           AppColors::grey600, row));
    layout->addWidget(named(WidgetKit::textLabel(value, AppTypography::bodyMedium().withWeight(700).font(),
                                                 AppColors::grey900, row),
                            objectName));
    layout->addStretch(1);
    return row;
}

// The label and the amount share one font, so a bold row is larger and bold on both sides.
QWidget *summaryRow(const QString &label, double amount, bool bold, const char *objectName)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const QFont font = (bold ? AppTypography::bodyLarge().withWeight(700) : AppTypography::bodyMedium()).font();
    layout->addWidget(WidgetKit::textLabel(label, font, bold ? AppColors::grey900 : AppColors::grey700, row));
    layout->addStretch(1);
    layout->addWidget(named(WidgetKit::textLabel(Formatters::currency(amount), font, AppColors::grey900, row), objectName));
    return row;
}

// One returned item: "×" and its quantity in a red-tinted square, its name
// and unit price, and the line's amount in red.
QWidget *itemTile(const Json &item)
{
    auto *tile = new QWidget;
    tile->setObjectName(QStringLiteral("returnedItem"));
    auto *row = new QHBoxLayout(tile);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    // quantity_returned is used, else quantity. When neither is present, the badge reads "×0".
    const Json &quantity = ReturnFields::either(item, "quantity_returned", "quantity");
    auto *badge = named(WidgetKit::textLabel(QStringLiteral("×") + (quantity.is_null() ? QStringLiteral("0")
                                                                                      : ReturnFields::text(quantity)),
                                             AppTypography::bodyMedium().withWeight(700).font(), returnRed, tile),
                        "itemQuantity");
    badge->setAlignment(Qt::AlignCenter);
    badge->setMinimumSize(40, 40);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 0 6px;").arg(tintCss(returnRed, 0.1)));
    row->addWidget(badge);

    // The name falls back from product_name to the nested product's name, and then to "Unknown
    // Product" when neither is present.
    QString name = textOf(item, "product_name");
    if (json::isNullOrMissing(item, "product_name")) {
        const Json &product = json::member(item, "product");
        name = product.is_object() && !json::isNullOrMissing(product, "name") ? textOf(product, "name")
                                                                               : QStringLiteral("Unknown Product");
    }
    const double unitPrice = amountOf(json::member(item, "unit_price"));
    const Json &total = json::member(item, "total_price");
    // total_price wins when present. Otherwise the amount is quantity times unit price: 2 at 4.50
    // with no total_price shows 9.00.
    const double amount = total.is_null() ? amountOf(quantity) * unitPrice : amountOf(total);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(named(WidgetKit::textLabel(name, AppTypography::bodyLarge().withWeight(700).font(),
                                                AppColors::grey900, tile),
                           "itemName"));
    texts->addWidget(named(WidgetKit::textLabel(Formatters::currency(unitPrice) + QStringLiteral(" each"),
                                                AppTypography::bodySmall().font(), AppColors::grey600, tile),
                           "itemUnitPrice"));
    row->addLayout(texts, 1);
    row->addWidget(named(WidgetKit::textLabel(Formatters::currency(amount),
                                              AppTypography::titleSmall().withWeight(700).font(), returnRed, tile),
                         "itemAmount"));
    return tile;
}

} // namespace

// Pages are added in a fixed order (loading 0, error 1, empty 2, content 3), and _render picks
// loading and empty by those indexes, so the order must stay. _render runs once before the fetch,
// so the spinner shows at once and the print action starts hidden.
ReturnDetailScreen::ReturnDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_client(container.read(apiClientProvider))
{
    setObjectName(QStringLiteral("returnDetailScreen"));
    m_appBar = AppBar::forPage(this, tr("Return Details"));
    // The action exists from the start but is shown only while a return is loaded, which _render
    // controls.
    m_print = m_appBar->addAction(QStringLiteral("print"), tr("Print Return Receipt"), [this] { _printReturnReceipt(); });
    m_print->setObjectName(QStringLiteral("printButton"));

    m_body = new QStackedWidget;
    m_body->addWidget(CentredPage::middle(new BusySpinner(36, AppColors::primary), QStringLiteral("loading")));
    m_errorView = new ErrorView({.onRetry = [this] { _loadReturnDetails(); }});
    m_errorView->setObjectName(QStringLiteral("error"));
    m_body->addWidget(m_errorView);
    m_body->addWidget(CentredPage::middle(named(WidgetKit::textLabel(tr("No return data available"), AppTypography::bodyLarge().font(),
                                                         AppColors::grey600),
                                    "emptyText"),
                              QStringLiteral("empty")));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("content"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Pulling to refresh calls the same loader and receives its task.
    m_pull = new PullToRefresh(m_scroll, [this] { return _loadReturnDetails(); });
    m_body->addWidget(m_scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(m_appBar, m_body));
    _render();
    _loadReturnDetails();
}

// Gives the object name of the page shown: "loading", "error", "empty" or "content".
QString ReturnDetailScreen::shownView() const
{
    return m_body->currentWidget()->objectName();
}

QString ReturnDetailScreen::_formatReason(const std::optional<QString> &code)
{
    return ReturnCodes::formatCode(code);
}

// Matching ignores case, so "Pending" and "PENDING" both give yellow. Any status other than
// completed, pending or rejected gets grey.
QColor ReturnDetailScreen::_getStatusColor(const QString &status)
{
    const QString key = status.toLower();
    if (key == QLatin1String("completed"))
        return AppColors::systemGreen;
    if (key == QLatin1String("pending"))
        return AppColors::systemYellow;
    if (key == QLatin1String("rejected"))
        return AppColors::systemRed;
    return AppColors::systemGray;
}

// Falls back to the route id when no return is loaded or it has no return_number.
QString ReturnDetailScreen::_returnNumber() const
{
    const Json &number = m_return ? json::member(*m_return, "return_number") : Json();
    return number.is_null() ? m_id : ReturnFields::text(number);
}

// First shows the loading page, and both success and failure end by clearing m_loading and
// rendering. A reply that is neither null nor an object becomes a FormatException, which the same
// catch reports as a load error. A null reply leaves m_return empty, which shows the empty page. A
// failure keeps any earlier m_return, so the title and print action still reflect it while the
// error page shows.
QCoro::Task<> ReturnDetailScreen::_loadReturnDetails()
{
    m_loading = true;
    m_error.reset();
    _render();
    QPointer self(this);
    try {
        ApiRequest request;
        request.path = QStringLiteral("/returns/") + ApiPath::segment(m_id) + QLatin1Char('/');
        const ApiResponse response = co_await m_client.send(std::move(request));
        // If the screen was destroyed during the request, none of its members are touched.
        if (!self)
            co_return;
        if (!response.data.is_null() && !response.data.is_object())
            throw FormatException(QStringLiteral("Expected a return object"));
        m_return = response.data.is_null() ? std::nullopt : std::optional<Json>(response.data);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return;
        m_error = tr("Failed to load return details: ") + getErrorMessage(error);
    }
    m_loading = false;
    _render();
}

QCoro::Task<> ReturnDetailScreen::_printReturnReceipt()
{
    // Nothing happens until a return is loaded.
    if (!m_return)
        co_return;
    QPointer self(this);
    try {
        PrintDocument document = ReturnReceiptDocument::a4(*m_return, m_id);
        // Errors from building the document or from printing show a message only while the screen
        // still exists.
        co_await Printing::instance().print(this, std::move(document));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self)
            SnackBar::showMessage(this, tr("Could not prepare the return receipt: ") + getErrorMessage(error));
    }
}

// Loading wins over an error, an error over a missing return, and content shows last. The title
// and the print action depend only on whether a return is held.
void ReturnDetailScreen::_render()
{
    m_appBar->setTitle(m_return ? tr("Return #") + _returnNumber() : tr("Return Details"));
    m_print->setVisible(m_return.has_value());
    if (m_loading) {
        m_body->setCurrentIndex(0);
    } else if (m_error) {
        m_errorView->setMessage(*m_error);
        m_body->setCurrentWidget(m_errorView);
    } else if (!m_return) {
        m_body->setCurrentIndex(2);
    } else {
        // The old content is taken out and deleted later. Setting a new widget straight away would
        // make the scroll area destroy the old one at once.
        if (QWidget *old = m_scroll->takeWidget())
            old->deleteLater();
        m_scroll->setWidget(_buildContent(*m_return));
        m_body->setCurrentWidget(m_scroll);
    }
}

QWidget *ReturnDetailScreen::_buildContent(const Json &saleReturn)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    column->addWidget(_buildHeader(saleReturn));
    column->addWidget(_buildSaleCard(saleReturn));
    column->addWidget(_buildItemsCard(saleReturn));
    column->addWidget(_buildSummaryCard(saleReturn));
    const Json &notes = json::member(saleReturn, "notes");
    // Notes show only as a non-empty string. Null, a number or "" give no notes card.
    if (notes.is_string() && !notes.get_ref<const std::string &>().empty())
        column->addWidget(_buildNotesCard(json::toQString(notes.get<std::string>())));
    column->addStretch(1);
    return centredColumn(content, contentWidth);
}

QWidget *ReturnDetailScreen::_buildHeader(const Json &saleReturn)
{
    QFrame *frame = card(QStringLiteral("headerCard"));
    QVBoxLayout *column = cardColumn(frame, 18);
    auto *top = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(named(WidgetKit::textLabel(tr("Return #") + _returnNumber(),
                                                 AppTypography::headlineSmall().withWeight(700).font(),
                                                 AppColors::grey900, frame),
                            "headerNumber"));
    titles->addWidget(named(WidgetKit::textLabel(headerDate(saleReturn), AppTypography::bodyMedium().font(),
                                                 AppColors::grey600, frame),
                            "headerDate"));
    top->addLayout(titles, 1);
    const Json &statusValue = json::member(saleReturn, "status");
    // A missing status shows as COMPLETED in green. The badge text is upper-cased, while the
    // colour lookup uses the text as received.
    const QString status = statusValue.is_null() ? QStringLiteral("completed") : ReturnFields::text(statusValue);
    const QColor color = _getStatusColor(status);
    auto *badge = named(WidgetKit::textLabel(status.toUpper(), AppTypography::labelMedium().withWeight(700).font(),
                                             color, frame),
                        "statusBadge");
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; padding: 4px 12px;").arg(tintCss(color, 0.12)));
    top->addWidget(badge, 0, Qt::AlignTop);
    column->addLayout(top);
    // ReturnCodes::formatCode turns the reason and refund-method codes into display text.
    column->addWidget(infoRow(QStringLiteral("help_outline"), tr("Return Reason"),
                              _formatReason(ReturnFields::optionalText(json::member(saleReturn, "return_reason"))),
                              "returnReason"));
    column->addWidget(infoRow(QStringLiteral("payments"), tr("Refund Method"),
                              _formatReason(ReturnFields::optionalText(json::member(saleReturn, "refund_method"))),
                              "refundMethod"));
    // "Processed By" appears only when the field is present and not null.
    if (!json::isNullOrMissing(saleReturn, "processed_by"))
        column->addWidget(infoRow(QStringLiteral("person_outline"), tr("Processed By"),
                                  textOf(saleReturn, "processed_by"), "processedBy"));
    return frame;
}

QWidget *ReturnDetailScreen::_buildSaleCard(const Json &saleReturn)
{
    // The whole card is clickable and calls _openSale.
    auto *frame = new TappableFrame([this] { _openSale(); });
    frame->setObjectName(QStringLiteral("saleCard"));
    frame->setStyleSheet(QStringLiteral("#saleCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                        "#saleCard:hover { border-color: %2; }")
                             .arg(AppTheme::cssColor(AppColors::grey200), AppTheme::cssColor(AppColors::grey400)));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(20, 14, 16, 14);
    row->setSpacing(14);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("receipt"), AppColors::primary, 24, IconStyle::outlined, frame));
    const Json &sale = json::member(saleReturn, "sale");
    QString subtitle = QStringLiteral("N/A");
    // The subtitle tries the invoice number first, then "Sale #" with the sale's id. When "sale"
    // is a bare value such as 42, it shows "Sale #42". An object with neither field, or no sale at
    // all, gives "N/A".
    if (sale.is_object() && !json::isNullOrMissing(sale, "invoice_number"))
        subtitle = textOf(sale, "invoice_number");
    else if (sale.is_object() && !json::isNullOrMissing(sale, "id"))
        subtitle = tr("Sale #") + textOf(sale, "id");
    else if (!sale.is_null() && !sale.is_object())
        subtitle = tr("Sale #") + ReturnFields::text(sale);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(tr("Original Sale"), AppTypography::bodyLarge().withWeight(600).font(),
                                          AppColors::grey900, frame));
    texts->addWidget(named(WidgetKit::textLabel(subtitle, AppTypography::bodyMedium().font(), AppColors::grey600, frame),
                           "saleSubtitle"));
    row->addLayout(texts, 1);
    row->addWidget(WidgetKit::iconLabel(QStringLiteral("chevron_right"), AppColors::grey500, 24, IconStyle::filled, frame));
    return frame;
}

QWidget *ReturnDetailScreen::_buildItemsCard(const Json &saleReturn)
{
    QFrame *frame = card(QStringLiteral("itemsCard"));
    QVBoxLayout *column = cardColumn(frame, 18);
    // Only object entries count, so the count in the title, such as "Returned Items (2)", matches
    // the tiles shown.
    QList<Json> items;
    const Json &values = json::member(saleReturn, "items");
    if (values.is_array()) {
        for (const Json &item : values) {
            if (item.is_object())
                items.append(item);
        }
    }
    column->addWidget(named(cardTitle(tr("Returned Items (") + QString::number(items.size()) + QLatin1Char(')'), frame),
                            "itemsTitle"));
    // An empty or missing items array shows a placeholder line instead of tiles.
    if (items.isEmpty())
        column->addWidget(named(WidgetKit::textLabel(tr("No items in this return"), AppTypography::bodyMedium().font(),
                                                     AppColors::grey600, frame),
                                "noItems"));
    for (const Json &item : items)
        column->addWidget(itemTile(item));
    return frame;
}

QWidget *ReturnDetailScreen::_buildSummaryCard(const Json &saleReturn)
{
    QFrame *frame = card(QStringLiteral("summaryCard"));
    QVBoxLayout *column = cardColumn(frame, 18);
    column->addWidget(cardTitle(tr("Refund Summary"), frame));
    column->addWidget(summaryRow(tr("Subtotal"), amountOf(json::member(saleReturn, "subtotal")), false, "subtotal"));
    column->addWidget(summaryRow(tr("Tax"), amountOf(json::member(saleReturn, "tax_amount")), false, "tax"));
    column->addWidget(summaryRow(tr("Total Return Amount"), amountOf(json::member(saleReturn, "total_amount")), true,
                                 "totalReturnAmount"));
    auto *box = new QFrame(frame);
    box->setObjectName(QStringLiteral("refundBox"));
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#refundBox { background: %1; border-radius: 10px; }").arg(tintCss(returnRed, 0.08)));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 12, 16, 12);
    row->addWidget(WidgetKit::textLabel(tr("Refund Amount"), AppTypography::bodyLarge().withWeight(600).font(),
                                        AppColors::grey900, box));
    row->addStretch(1);
    // refund_amount is used, else total_amount, so the box repeats the total when no separate
    // refund amount is sent.
    const double refund = amountOf(ReturnFields::either(saleReturn, "refund_amount", "total_amount"));
    row->addWidget(named(WidgetKit::textLabel(Formatters::currency(refund),
                                              AppTypography::headlineSmall().withWeight(700).font(), returnRed, box),
                         "refundAmount"));
    column->addWidget(box);
    return frame;
}

QWidget *ReturnDetailScreen::_buildNotesCard(const QString &notes)
{
    QFrame *frame = card(QStringLiteral("notesCard"));
    QVBoxLayout *column = cardColumn(frame, 18);
    column->addWidget(cardTitle(tr("Notes"), frame));
    QLabel *text = named(WidgetKit::textLabel(notes, AppTypography::bodyMedium().font(), AppColors::grey600, frame),
                         "notesText");
    // Word wrap keeps long notes inside the card's width.
    text->setWordWrap(true);
    column->addWidget(text);
    return frame;
}

void ReturnDetailScreen::_openSale()
{
    // Accepts "sale" either as an object with an id or as a bare id. An empty id shows a message
    // instead of navigating.
    const Json &sale = m_return ? json::member(*m_return, "sale") : Json();
    const QString saleId = ReturnFields::text(sale.is_object() ? json::member(sale, "id") : sale);
    if (saleId.isEmpty()) {
        SnackBar::showMessage(this, tr("The original sale is unavailable"));
        return;
    }
    // Navigation needs an AppRouter above this screen. Without one, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(QStringLiteral("receipt"), {{QStringLiteral("id"), saleId}});
}
