/*
 * Builds the page for one stock order from the orderDetailProvider entry keyed by the order's id.
 * A stacked body switches between a spinner, an error view and a scroll area. _show picks the page
 * from the AsyncValue each time the holder emits changed, and _showOrder rebuilds the whole scroll
 * content from the loaded order. The helpers in the anonymous namespace each build one card from
 * the order. _progressCard and _helpCard are members because they record the step states and keep
 * the two help buttons, and those buttons use the order number that _showOrder saves.
 */
#include "features/orders/screens/OrderDetailScreen.h"

#include "core/services/ContactLinks.h"
#include "core/services/SupportPhones.h"
#include "core/services/UrlOpener.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/WidgetKit.h"
#include "features/orders/providers/OrdersProviders.h"
#include "features/orders/screens/OrderScreenParts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace order_detail;

namespace {

// Maximum width in pixels of the card column; CentredPage holds the narrower column in wider
// windows.
constexpr int contentWidth = 720;
// The progress steps in order. A status's position in this list is the last step it has reached.
// _getStatusLabel pairs its labels with these entries by index, so both lists must keep five
// entries in the same order.
const QStringList stepValues{QStringLiteral("pending"), QStringLiteral("confirmed"), QStringLiteral("paid"),
                             QStringLiteral("dispatched"), QStringLiteral("delivered")};

// Sets the object name and returns the same label, so a value label gets a stable name,
// independent of its translated text, inside the addWidget call.
QLabel *named(QLabel *label, const QString &name)
{
    label->setObjectName(name);
    return label;
}

// A thin horizontal divider in the divider colour, set through the stylesheet.
QFrame *line()
{
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(AppColors::divider)));
    return divider;
}

// The top card puts "Order #" and the number over the creation time, with the status chip pinned
// to the top right; the text column takes all spare width through stretch 1.
QWidget *headerCard(const ShopOrderModel &order)
{
    QFrame *frame = card();
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(20, 20, 20, 20);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(named(WidgetKit::textLabel(QObject::tr("Order #") + order.orderNumber,
                                                AppTypography::headlineSmall().withWeight(700).font(),
                                                AppColors::textPrimary),
                           QStringLiteral("orderNumber")));
    texts->addWidget(named(WidgetKit::textLabel(orderTime(order.createdAt, QStringLiteral("MMMM d, yyyy HH:mm")),
                                                AppTypography::bodyMedium().font(), AppColors::grey600),
                           QStringLiteral("createdAt")));
    row->addLayout(texts, 1);
    row->addWidget(statusChip(order.statusInfo()), 0, Qt::AlignTop);
    return frame;
}

// One step: its circle (orange with a check when reached, ringed when
// current, else light grey) over its label.
QWidget *stepMarker(const QString &label, bool reached, bool current)
{
    auto *step = new QWidget;
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *circle = new QLabel;
    circle->setFixedSize(24, 24);
    circle->setAlignment(Qt::AlignCenter);
    // The background is orange for reached steps and grey otherwise. The current step adds a 3px
    // ring of the primary colour at 35% alpha, and the 12px radius on the 24px box makes the label
    // round.
    circle->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px; %2")
                              .arg(AppTheme::cssColor(reached ? AppColors::primary : AppColors::grey300),
                                   current ? QStringLiteral("border: 3px solid %1;")
                                                 .arg(AppTheme::cssColor(WidgetKit::withAlpha(AppColors::primary, 0.35)))
                                           : QString()));
    if (reached)
        circle->setPixmap(AppIcons::icon(QStringLiteral("check"), AppColors::white).pixmap(14, 14));
    column->addWidget(circle, 0, Qt::AlignHCenter);
    // The caption is bold only for the current step; reached steps use orange800 and later steps
    // grey500.
    QLabel *text = WidgetKit::textLabel(label, AppTypography::caption().withSize(10).withWeight(current ? 700 : 400).font(),
                                        reached ? AppColors::orange800 : AppColors::grey500);
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text, 0, Qt::AlignHCenter);
    return step;
}

// The 2px bar between two steps; it is orange only when the step after it has also been reached.
QWidget *connector(bool passed)
{
    auto *bar = new QFrame;
    bar->setFixedHeight(2);
    bar->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(passed ? AppColors::primary
                                                                                       : AppColors::grey300)));
    return bar;
}

// One row per order item in list order, then the subtotal and total exactly as the order carries
// them; neither is summed here.
QWidget *itemsCard(const ShopOrderModel &order)
{
    QFrame *frame = card();
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(heading(QObject::tr("Items")));
    column->addWidget(line());
    // Names the line totals "lineTotal:0", "lineTotal:1" and so on in item order, so a total label
    // matches its item by index.
    int index = 0;
    for (const OrderItemModel &item : order.items) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(WidgetKit::textLabel(item.productName, AppTypography::bodyMedium().withWeight(500).font(),
                                              AppColors::textPrimary));
        // Formatters::currency of the unit price, then " × " and the quantity; for quantity 3 the
        // text ends in " × 3".
        texts->addWidget(WidgetKit::textLabel(Formatters::currency(item.unitPrice) + QStringLiteral(" \u00d7 ")
                                                  + QString::number(item.quantity),
                                              AppTypography::bodySmall().font(), AppColors::grey600));
        row->addLayout(texts, 1);
        row->addWidget(named(WidgetKit::textLabel(Formatters::currency(item.totalPrice),
                                                  AppTypography::bodyMedium().withWeight(600).font(),
                                                  AppColors::textPrimary),
                             QStringLiteral("lineTotal:%1").arg(index++)));
        column->addLayout(row);
    }
    column->addWidget(line());
    auto *subtotal = new QHBoxLayout;
    subtotal->addWidget(WidgetKit::textLabel(QObject::tr("Subtotal"), AppTypography::bodyMedium().font(), AppColors::grey700));
    subtotal->addStretch(1);
    subtotal->addWidget(named(WidgetKit::textLabel(Formatters::currency(order.subtotal), AppTypography::bodyMedium().font(),
                                                   AppColors::textPrimary),
                              QStringLiteral("subtotal")));
    column->addLayout(subtotal);
    auto *total = new QHBoxLayout;
    total->addWidget(WidgetKit::textLabel(QObject::tr("Total"), AppTypography::bodyLarge().withWeight(700).font(),
                                          AppColors::textPrimary));
    total->addStretch(1);
    total->addWidget(named(totalAmount(order.total, 18), QStringLiteral("total")));
    column->addLayout(total);
    return frame;
}

// Shown when any of the three is present, an empty text included.
QWidget *deliveryCard(const ShopOrderModel &order)
{
    QFrame *frame = card();
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);
    column->addWidget(heading(QObject::tr("Delivery Details")));
    // The rows come in a fixed order: name, phone, address. Each value label is named "delivery:"
    // plus its icon name, e.g. "delivery:phone", and an absent value skips its row.
    const QList<std::pair<QString, std::optional<QString>>> rows{{QStringLiteral("person"), order.contactName},
                                                                 {QStringLiteral("phone"), order.contactPhone},
                                                                 {QStringLiteral("location_on"), order.deliveryAddress}};
    for (const auto &[icon, text] : rows) {
        if (!text)
            continue;
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(WidgetKit::iconLabel(icon, AppColors::grey600, 18, IconStyle::outlined));
        QLabel *value = named(WidgetKit::textLabel(*text, AppTypography::bodyMedium().font(), AppColors::textPrimary),
                              QStringLiteral("delivery:") + icon);
        value->setWordWrap(true);
        row->addWidget(value, 1);
        column->addLayout(row);
    }
    return frame;
}

// The caller adds this card only when the notes are present and non-empty.
QWidget *notesCard(const QString &notes)
{
    QFrame *frame = card();
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    column->addWidget(heading(QObject::tr("Notes")));
    QLabel *text = named(WidgetKit::plainLabel(notes), QStringLiteral("notes"));
    text->setFont(AppTypography::bodyMedium().font());
    text->setWordWrap(true);
    column->addWidget(text);
    return frame;
}

} // namespace

// m_order is read with m_id. This works because m_id is declared before m_order in the class and
// so is already set. m_order binds to the holder the container returns for this id.
OrderDetailScreen::OrderDetailScreen(QString id, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_id(std::move(id)), m_container(container), m_order(container.read(orderDetailProvider, m_id))
{
    setObjectName(QStringLiteral("orderDetailScreen"));
    // The page order is 0 spinner, 1 error view, 2 scroll area, and it must match the names in
    // view().
    m_body = new QStackedWidget;
    m_body->addWidget(BusySpinner::centred());
    // Retry only invalidates this id's entry; the page changes only when m_order emits changed and
    // _show runs.
    m_errorView = new ErrorView({.onRetry = [this] { m_container.invalidate(orderDetailProvider, m_id); }});
    m_body->addWidget(m_errorView);
    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_body->addWidget(m_scroll);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(AppBar::forPage(this, tr("Order Details")), m_body));
    // Connected before the first _show, so every later change of the entry redraws the screen. The
    // call below shows whatever state the holder already has.
    connect(&m_order, &ProviderHolder::changed, this, &OrderDetailScreen::_show);
    _show();
}

QString OrderDetailScreen::view() const
{
    static const QStringList views{QStringLiteral("loading"), QStringLiteral("error"), QStringLiteral("order")};
    // QStringList::value gives an empty string for an index outside the list.
    return views.value(m_body->currentIndex());
}

QString OrderDetailScreen::_getStatusLabel(const QString &status)
{
    // Static, so it is built on the first call and reused afterwards.
    static const QStringList labels{tr("Placed"), tr("Confirmed"), tr("Paid"), tr("Shipped"), tr("Done")};
    // For example, "paid" is at position 2 and gives "Paid"; "cancelled" is not in stepValues, so
    // it is returned unchanged.
    const qsizetype position = stepValues.indexOf(status);
    return position < 0 ? status : labels[position];
}

QUrl OrderDetailScreen::chatLink(const QString &orderNumber)
{
    const QString text = tr("Hi! I have a question about my order #") + orderNumber;
    // Percent-encoding the whole question turns spaces, '?' and '#' into escapes, so the "#"
    // before the order number stays inside the query instead of starting a fragment. StrictMode
    // yields an invalid QUrl for malformed input.
    return QUrl(ContactLinks::chatLinkBase() + SupportPhones::supportPhoneInternational() + QStringLiteral("?text=")
                    + QString::fromLatin1(QUrl::toPercentEncoding(text)),
                QUrl::StrictMode);
}

void OrderDetailScreen::_show()
{
    const AsyncValue<ShopOrderModel> &value = m_order.value();
    // The spinner appears only while nothing has loaded yet. A reload that still holds an earlier
    // value does not fall back to it.
    if (value.isLoading() && !value.hasValue()) {
        m_body->setCurrentIndex(0);
        return;
    }
    // Checked before the value, so an error replaces any order shown earlier.
    if (value.hasError()) {
        m_errorView->setMessage(tr("Error: ") + getErrorMessage(value.error()));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    // Reloading while an earlier value is held leaves the current page untouched until the answer
    // arrives.
    if (value.isLoading())
        return;
    _showOrder(value.value());
}

void OrderDetailScreen::_showOrder(const ShopOrderModel &order)
{
    // Saved for chatLink in _whatsAppSupplier. The help card is only built below, so the number is
    // set before either button exists.
    m_orderNumber = order.orderNumber;
    // The content is rebuilt from scratch for every loaded value rather than updated in place.
    auto *content = new QWidget;
    content->setMaximumWidth(contentWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 32);
    column->setSpacing(16);
    column->addWidget(headerCard(order));
    column->addWidget(_progressCard(order));
    column->addWidget(itemsCard(order));
    if (order.contactName || order.contactPhone || order.deliveryAddress)
        column->addWidget(deliveryCard(order));
    if (order.notes && !order.notes->isEmpty())
        column->addWidget(notesCard(*order.notes));
    column->addWidget(_helpCard());
    column->addStretch();

    auto *page = new CentredPage(content);
    // takeWidget returns the previous page, or nullptr on the first call, where delete does
    // nothing. Deleting it keeps rebuilt pages from piling up.
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    m_body->setCurrentWidget(m_scroll);
}

QWidget *OrderDetailScreen::_progressCard(const ShopOrderModel &order)
{
    QFrame *frame = card();
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(14);
    column->addWidget(heading(tr("Order Progress")));
    // Cleared first so a rebuild never keeps an earlier order's states; a cancelled order returns
    // below with the list empty.
    m_stepStates.clear();
    if (order.status == QLatin1String("cancelled")) {
        auto *notice = new QFrame;
        notice->setObjectName(QStringLiteral("cancelledNotice"));
        notice->setStyleSheet(QStringLiteral("QFrame#cancelledNotice { background: %1; border-radius: 8px; }")
                                  .arg(AppTheme::cssColor(WidgetKit::withAlpha(AppColors::red400, 0.1))));
        auto *row = new QHBoxLayout(notice);
        row->setContentsMargins(12, 10, 12, 10);
        row->addWidget(WidgetKit::iconLabel(QStringLiteral("cancel"), AppColors::red400, 20, IconStyle::filled));
        row->addWidget(named(WidgetKit::textLabel(tr("This order has been cancelled"),
                                                  AppTypography::bodyMedium().withWeight(600).font(), AppColors::red400),
                             QStringLiteral("cancelledText")),
                       1);
        column->addWidget(notice);
        return frame;
    }
    const qsizetype position = stepValues.indexOf(order.status); // -1: no step reached
    auto *steps = new QHBoxLayout;
    steps->setSpacing(4);
    // For status "paid", position is 2. Steps 0 to 2 are reached and step 2 is current, so the
    // states are "reached", "reached", "current", "", "". Connectors 0 and 1 are orange and
    // connectors 2 and 3 grey. An unknown status gives five grey steps and five empty states.
    for (qsizetype i = 0; i < stepValues.size(); ++i) {
        const bool reached = position >= 0 && i <= position;
        const bool current = i == position;
        m_stepStates << (current ? QStringLiteral("current") : reached ? QStringLiteral("reached") : QString());
        steps->addWidget(stepMarker(_getStatusLabel(stepValues[i]), reached, current));
        // There are four connectors between the five steps; stretch 1 lets them share the spare
        // width.
        if (i + 1 < stepValues.size())
            steps->addWidget(connector(position >= 0 && i < position), 1, Qt::AlignTop);
    }
    column->addLayout(steps);
    return frame;
}

QWidget *OrderDetailScreen::_helpCard()
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("helpCard"));
    frame->setStyleSheet(QStringLiteral("QFrame#helpCard { background: %1; border: 1px solid %2; border-radius: 12px; }")
                             .arg(AppTheme::cssColor(AppColors::orange50), AppTheme::cssColor(AppColors::orange100)));
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    column->addWidget(heading(tr("Need Help?")));
    column->addWidget(WidgetKit::textLabel(tr("Contact us for order inquiries"), AppTypography::bodyMedium().font(),
                                           AppColors::grey700));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    // Both buttons stay enabled even when a number is unset; the handlers then open nothing.
    m_callButton = new CustomButton({.text = tr("Call"),
                                     .onPressed = [this] { _callSupplier(); },
                                     .variant = ButtonVariant::secondary,
                                     .icon = QStringLiteral("phone"),
                                     .isFullWidth = true});
    m_callButton->setObjectName(QStringLiteral("callButton"));
    m_whatsAppButton = new CustomButton({.text = tr("WhatsApp"),
                                         .onPressed = [this] { _whatsAppSupplier(); },
                                         .icon = QStringLiteral("message"),
                                         .isFullWidth = true});
    m_whatsAppButton->setObjectName(QStringLiteral("whatsAppButton"));
    buttons->addWidget(m_callButton, 1);
    buttons->addWidget(m_whatsAppButton, 1);
    column->addSpacing(4);
    column->addLayout(buttons);
    return frame;
}

void OrderDetailScreen::_callSupplier()
{
    const QString phone = SupportPhones::supportPhoneLocal();
    if (!phone.isEmpty()) // unset: a link that cannot be opened
        UrlOpener::instance().openIfPossible(UrlOpener::telephoneLink(phone));
}

void OrderDetailScreen::_whatsAppSupplier()
{
    // The international number is part of the chatLink URL, so without it no link is opened.
    if (!SupportPhones::supportPhoneInternational().isEmpty())
        UrlOpener::instance().openIfPossible(chatLink(m_orderNumber));
}
