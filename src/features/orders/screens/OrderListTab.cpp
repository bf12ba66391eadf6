/*
 * Lists one status's stock orders as clickable cards, reading the ordersListProvider entry keyed
 * by that status (empty for every order). A stacked body switches between spinner, error, empty
 * and list pages: _show picks the page and _showOrders rebuilds the cards. Pull-to-refresh and
 * retry both only invalidate the entry, and the new answer arrives through the holder's changed
 * signal. Clicking a card pushes the order's detail route with its id.
 */
#include "features/orders/screens/OrderListTab.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/TappableFrame.h"
#include "core/widgets/WidgetKit.h"
#include "features/orders/providers/OrdersProviders.h"
#include "features/orders/screens/OrderScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace order_detail;

namespace {

// Maximum width of the card column; OrderCard also derives its elide width from it.
constexpr int listWidth = 820;

QLabel *named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

QString itemCount(qsizetype count)
{
    // The "s" is added only from 2 upwards: 1 gives "1 item", 3 gives "3 items".
    return QString::number(count) + QObject::tr(" item") + (count >= 2 ? QStringLiteral("s") : QString());
}

// The names of the first three lines, and "..." after them when there are more.
QString productSummary(const QList<OrderItemModel> &items)
{
    QStringList names;
    // With five items named A to E the result is "A, B, C..." with the dots directly after the
    // third name; with three items there are no dots.
    for (qsizetype i = 0; i < qMin<qsizetype>(3, items.size()); ++i)
        names << items[i].productName;
    return names.join(QStringLiteral(", ")) + (items.size() >= 4 ? QStringLiteral("...") : QString());
}

// One order; a click anywhere on it opens the order.
class OrderCard : public TappableFrame
{
public:
    explicit OrderCard(const ShopOrderModel &order)
    {
        setObjectName(QStringLiteral("orderCard"));
        setStyleSheet(QStringLiteral("QFrame#orderCard { background: white; border: 1px solid %1; border-radius: 12px; }"
                                     "QFrame#orderCard:hover { border-color: %2; }")
                          .arg(AppTheme::cssColor(AppColors::grey200), AppTheme::cssColor(AppColors::orange300)));
        const StatusInfo info = order.statusInfo();
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(10);

        auto *top = new QHBoxLayout;
        top->addWidget(named(WidgetKit::textLabel(QStringLiteral("#") + order.orderNumber,
                                                  AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary),
                             "orderNumber"),
                       1);
        top->addWidget(statusChip(info));
        column->addLayout(top);

        auto *time = new QHBoxLayout;
        time->setSpacing(6);
        time->addWidget(WidgetKit::iconLabel(QStringLiteral("schedule"), AppColors::grey600, 14, IconStyle::outlined));
        time->addWidget(named(WidgetKit::textLabel(orderTime(order.createdAt, QStringLiteral("MMM d, yyyy HH:mm")),
                                                   AppTypography::bodySmall().font(), AppColors::grey600),
                              "createdAt"),
                        1);
        column->addLayout(time);

        auto *lines = new QFrame;
        lines->setObjectName(QStringLiteral("linesBox"));
        lines->setStyleSheet(QStringLiteral("QFrame#linesBox { background: %1; border-radius: 8px; }")
                                 .arg(AppTheme::cssColor(AppColors::grey100)));
        auto *linesColumn = new QVBoxLayout(lines);
        linesColumn->setContentsMargins(12, 8, 12, 8);
        linesColumn->setSpacing(2);
        linesColumn->addWidget(named(WidgetKit::textLabel(itemCount(order.items.size()),
                                                          AppTypography::bodyMedium().withWeight(600).font(),
                                                          AppColors::textPrimary),
                                     "itemCount"));
        QLabel *names = named(WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::grey600), "productNames");
        const QString summary = productSummary(order.items);
        // Elided on the right to a fixed 820 - 80 = 740 px, not to the card's real width; the
        // tooltip keeps the full summary.
        names->setText(QFontMetrics(names->font()).elidedText(summary, Qt::ElideRight, listWidth - 80));
        WidgetKit::setPlainToolTip(names, summary);
        linesColumn->addWidget(names);
        column->addWidget(lines);

        auto *total = new QHBoxLayout;
        total->addWidget(WidgetKit::textLabel(QObject::tr("Total:"), AppTypography::bodyMedium().font(), AppColors::grey700));
        total->addStretch(1);
        total->addWidget(named(totalAmount(order.total, 15), "total"));
        column->addLayout(total);

        // Only statuses whose info has a description get the box, tinted in the status colour at
        // 10% for the fill and 30% for the border.
        if (info.description)
            column->addWidget(descriptionBox(info));
    }

private:
    static QFrame *descriptionBox(const StatusInfo &info)
    {
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("description"));
        box->setStyleSheet(QStringLiteral("QFrame#description { background: %1; border: 1px solid %2; border-radius: 8px; }")
                               .arg(AppTheme::cssColor(WidgetKit::withAlpha(info.color, 0.1)),
                                    AppTheme::cssColor(WidgetKit::withAlpha(info.color, 0.3))));
        auto *row = new QHBoxLayout(box);
        row->setContentsMargins(10, 8, 10, 8);
        row->setSpacing(8);
        row->addWidget(WidgetKit::iconLabel(info.icon, info.color, 16, IconStyle::filled));
        QLabel *text = WidgetKit::textLabel(*info.description, AppTypography::bodySmall().withWeight(500).font(), info.color);
        text->setObjectName(QStringLiteral("descriptionText"));
        row->addWidget(text, 1);
        return box;
    }
};

} // namespace

OrderListTab::OrderListTab(QString status, ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_status(std::move(status)), m_container(container),
      m_orders(container.read(ordersListProvider, m_status))
{
    m_body = new QStackedWidget;
    m_body->addWidget(BusySpinner::centred());

    // Retry only invalidates this status's entry; _show runs when the holder emits changed.
    m_errorView = new ErrorView({.onRetry = [this] { m_container.invalidate(ordersListProvider, m_status); }});
    m_body->addWidget(m_errorView);

    const bool all = m_status.isEmpty();
    // The title for status "pending" reads "No pending orders". Only the "All" tab gets the
    // message and the Browse Catalog action that goes to "/supplier".
    EmptyViewOptions empty{.icon = QStringLiteral("receipt_long"),
                           .title = all ? tr("No orders yet") : tr("No ") + m_status.toLower() + tr(" orders")};
    if (all) {
        empty.message = tr("Start ordering from the catalog");
        empty.actionLabel = tr("Browse Catalog");
        empty.actionIcon = QStringLiteral("shopping_bag");
        empty.onAction = [this] {
            // When no router is found the action does nothing.
            if (AppRouter *router = AppRouter::of(this))
                router->go(QStringLiteral("/supplier"));
        };
    }
    m_emptyView = new EmptyView(std::move(empty));
    m_body->addWidget(m_emptyView);

    m_list = new QScrollArea;
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setWidgetResizable(true);
    auto *cards = new QWidget;
    cards->setMaximumWidth(listWidth);
    m_cardColumn = new QVBoxLayout(cards);
    m_cardColumn->setContentsMargins(16, 16, 16, 24);
    m_cardColumn->setSpacing(12);
    // The stretch always stays last. Cards are inserted above it so they pack at the top, and
    // _showOrders clears everything before it.
    m_cardColumn->addStretch(1);
    m_list->setWidget(new CentredPage(cards));
    m_body->addWidget(m_list);
    // The refresh only invalidates the entry; the existing comment in _handleRefresh gives what
    // follows.
    m_pull = new PullToRefresh(m_list, [this] { return _handleRefresh(); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    connect(&m_orders, &ProviderHolder::changed, this, &OrderListTab::_show);
    _show();
}

QString OrderListTab::view() const
{
    // The names follow the page order: spinner, error, empty, list.
    static const QStringList views{QStringLiteral("loading"), QStringLiteral("error"), QStringLiteral("empty"),
                                   QStringLiteral("list")};
    return views.value(m_body->currentIndex());
}

QList<QWidget *> OrderListTab::cards() const
{
    QList<QWidget *> found;
    for (int i = 0; i < m_cardColumn->count(); ++i) {
        // The trailing stretch has no widget, so only cards are collected.
        if (QWidget *card = m_cardColumn->itemAt(i)->widget())
            found << card;
    }
    return found;
}

void OrderListTab::_show()
{
    const auto &value = m_orders.value();
    if (value.isLoading() && !value.hasValue()) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (value.hasError()) {
        m_errorView->setMessage(tr("Error loading orders: ") + getErrorMessage(value.error()));
        m_body->setCurrentWidget(m_errorView);
        return;
    }
    if (value.isLoading())
        return; // fetched again: the orders stay until the answer
    _showOrders(value.value());
}

void OrderListTab::_showOrders(const QList<ShopOrderModel> &orders)
{
    // Takes from the front until only the trailing stretch remains, deleting each card together
    // with its layout item.
    while (m_cardColumn->count() > 1) {
        QLayoutItem *item = m_cardColumn->takeAt(0);
        delete item->widget();
        delete item;
    }
    // Checked after clearing, so an empty answer leaves no stale cards behind the empty view.
    if (orders.isEmpty()) {
        m_body->setCurrentWidget(m_emptyView);
        return;
    }
    int row = 0;
    for (const ShopOrderModel &order : orders) {
        auto *card = new OrderCard(order);
        // The id is copied into the lambda, so a click still works after the orders list passed in
        // is gone.
        const QString id = order.id;
        connect(card, &TappableFrame::tapped, this, [this, id] {
            if (AppRouter *router = AppRouter::of(this))
                router->push(Location::withIds(QStringLiteral("/supplier/orders/:id"), {id}));
        });
        // row++ keeps the cards in answer order, all above the stretch.
        m_cardColumn->insertWidget(row++, card);
    }
    m_body->setCurrentWidget(m_list);
}

QCoro::Task<> OrderListTab::_handleRefresh()
{
    m_container.invalidate(ordersListProvider, m_status);
    co_return; // the pull ends at once; the list shows the new answer
}
