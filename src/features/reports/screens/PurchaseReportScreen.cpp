/*
 * Builds the purchase report screen: period chips, a total card, and a stacked area that shows a
 * spinner, an error, an empty message or a lazy list of purchase cards. load() bumps a generation
 * counter, shows the spinner, and fetches "/purchases/" for the range that rangeOf gives for the
 * current period. Only the newest load that finishes while the widget still exists stores its data
 * or error and re-renders. selectPeriod either switches to a fixed period at once or opens a
 * date-range picker for "custom". Each change of selection rebuilds the chip row through
 * _renderChips.
 */
#include "features/reports/screens/PurchaseReportScreen.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

using namespace WidgetKit;

namespace {

constexpr QColor yellow = AppColors::amber600;
constexpr QColor green = AppColors::systemGreen;
constexpr QColor blue = AppColors::systemBlue;
// The default span for the custom picker when no custom range has been chosen yet, counted back
// from now.
constexpr qint64 defaultRangeSeconds = 2592000; // 30 days of 24 hours
// A card shows at most this many item lines. Any further items are summed up in a "+N more items"
// line.
constexpr int shownItems = 3;

// One purchase: number and supplier, total and status, the date line and up
// to three item lines. Rebound as the list scrolls.
class PurchaseCard : public QFrame
{
public:
    // The whole widget tree is built once here. setPurchase only changes texts, colours and
    // visibility, so LazyListView can rebind one card to any purchase as the list scrolls.
    explicit PurchaseCard(QWidget *parent) : QFrame(parent)
    {
        setObjectName(QStringLiteral("purchaseCard"));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("#purchaseCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                          .arg(AppTheme::cssColor(AppColors::border)));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 14, 16, 14);
        column->setSpacing(8);
        auto *top = new QHBoxLayout;
        auto *names = new QVBoxLayout;
        names->setSpacing(2);
        m_number = text(AppTypography::bodyLarge().withWeight(700).font(), AppColors::textPrimary, "purchaseNumber");
        names->addWidget(m_number);
        m_supplier = text(AppTypography::bodySmall().font(), AppColors::textSecondary, "purchaseSupplier");
        names->addWidget(m_supplier);
        top->addLayout(names, 1);
        auto *right = new QVBoxLayout;
        right->setSpacing(4);
        m_total = textLabel({}, AppTypography::bodyLarge().withWeight(700).font(), yellow, this);
        m_total->setObjectName(QStringLiteral("purchaseTotal"));
        right->addWidget(m_total, 0, Qt::AlignRight);
        m_status = report_parts::badge({}, yellow, Qt::white, this);
        right->addWidget(m_status, 0, Qt::AlignRight);
        top->addLayout(right);
        column->addLayout(top);

        m_dateLine = new QWidget(this);
        auto *dateRow = new QHBoxLayout(m_dateLine);
        dateRow->setContentsMargins(0, 0, 0, 0);
        dateRow->setSpacing(6);
        dateRow->addWidget(iconLabel(QStringLiteral("calendar_today"), AppColors::textSecondary, 14, IconStyle::outlined,
                                     m_dateLine));
        m_date = textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, m_dateLine);
        m_date->setObjectName(QStringLiteral("purchaseDate"));
        dateRow->addWidget(m_date, 1);
        column->addWidget(m_dateLine);

        m_items = new QWidget(this);
        auto *lines = new QVBoxLayout(m_items);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        auto *divider = new QFrame(m_items);
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppTheme::cssColor(AppColors::divider)));
        lines->addWidget(divider);
        // Exactly shownItems name/amount pairs are created. setPurchase indexes m_lines from 0 to
        // shownItems - 1 and relies on that count.
        for (int i = 0; i < shownItems; ++i) {
            auto *row = new QHBoxLayout;
            auto *name = new report_parts::ElidedLabel(AppTypography::bodySmall().font(), AppColors::textPrimary, m_items);
            name->setObjectName(QStringLiteral("itemLine"));
            auto *amount = textLabel({}, AppTypography::bodySmall().withWeight(600).font(), AppColors::textPrimary, m_items);
            amount->setObjectName(QStringLiteral("itemAmount"));
            row->addWidget(name, 1);
            row->addWidget(amount);
            lines->addLayout(row);
            m_lines.append({name, amount});
        }
        m_more = textLabel({}, AppTypography::bodySmall().withWeight(500).font(), blue, m_items);
        m_more->setObjectName(QStringLiteral("moreItems"));
        lines->addWidget(m_more);
        column->addWidget(m_items);
    }

    void setPurchase(const Json &purchase)
    {
        m_number->setText(purchase_report::numberOf(purchase));
        m_supplier->setText(purchase_report::supplierOf(purchase));
        m_total->setText(Formatters::currency(purchase_report::totalOf(purchase)));
        const QString status = purchase_report::statusOf(purchase);
        // Only the exact status "paid" is green. Every other status, including an empty one, stays
        // yellow.
        const QColor statusColor = status == QLatin1String("paid") ? green : yellow;
        m_status->setText(status.toUpper());
        m_status->setStyleSheet(QStringLiteral("#badge { background: %1; color: white; border-radius: 8px; padding: 2px 8px; }")
                                    .arg(AppTheme::cssColor(statusColor)));
        // The badge colour is also kept as a dynamic "fill" property next to the stylesheet, so it
        // can be read back without parsing CSS.
        m_status->setProperty("fill", statusColor);
        const auto date = purchase_report::dateOf(purchase);
        // The date row is hidden when the purchase has no date. The old text stays in m_date but
        // is not visible.
        m_dateLine->setVisible(date.has_value());
        if (date)
            m_date->setText(report_parts::formatDateTime(*date, QStringLiteral("MMM d, yyyy • h:mm AP")));
        const std::vector<Json> items = purchase_report::itemsOf(purchase);
        // With no items, the whole block is hidden, divider and "more" line included.
        m_items->setVisible(!items.empty());
        for (int i = 0; i < shownItems; ++i) {
            // Lines past the item count are hidden so a rebound card shows nothing left over from
            // the purchase it showed before.
            const bool shown = i < int(items.size());
            m_lines[i].first->setVisible(shown);
            m_lines[i].second->setVisible(shown);
            if (!shown)
                continue;
            const Json &item = items[size_t(i)];
            const double quantity = purchase_report::quantityOf(item);
            // The quantity is cut toward zero only in the label. For example, 2.7 shows "2x Name",
            // while the amount uses the full 2.7: a unit price of 10 gives 27.
            m_lines[i].first->setText(QString::number(qint64(std::trunc(quantity))) + QStringLiteral("x ")
                                      + purchase_report::itemNameOf(item));
            m_lines[i].second->setText(Formatters::currency(purchase_report::unitPriceOf(item) * quantity));
        }
        // For example, 5 items give more = 2, shown as "+2 more items". 2 items give -1: the text
        // is still set but the line is hidden.
        const int more = int(items.size()) - shownItems;
        m_more->setVisible(more > 0);
        m_more->setText(QStringLiteral("+") + QString::number(more) + QObject::tr(" more items"));
    }

private:
    // Makes an eliding label parented to the card, with an object name so it can be found by name.
    QLabel *text(const QFont &font, const QColor &color, const char *name)
    {
        auto *label = new report_parts::ElidedLabel(font, color, this);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    }

    QLabel *m_number;
    QLabel *m_supplier;
    QLabel *m_total;
    QLabel *m_status;
    QWidget *m_dateLine;
    QLabel *m_date;
    QWidget *m_items;
    QList<std::pair<QLabel *, QLabel *>> m_lines;
    QLabel *m_more;
};

// The stretches above and below keep the icon and the two lines centred vertically in the stack
// page.
QWidget *emptyPurchases(QWidget *parent)
{
    auto *view = new QWidget(parent);
    view->setObjectName(QStringLiteral("noPurchases"));
    auto *column = new QVBoxLayout(view);
    column->addStretch(1);
    column->addWidget(iconLabel(QStringLiteral("shopping_bag"), AppColors::grey400, 64, IconStyle::outlined, view), 0,
                      Qt::AlignHCenter);
    column->addWidget(textLabel(QObject::tr("No purchases in selected time frame"),
                                AppTypography::titleMedium().withWeight(600).font(), AppColors::textPrimary, view),
                      0, Qt::AlignHCenter);
    column->addWidget(textLabel(QObject::tr("Try selecting a different period"), AppTypography::bodyMedium().font(),
                                AppColors::textSecondary, view),
                      0, Qt::AlignHCenter);
    column->addStretch(1);
    return view;
}

} // namespace

// The order matters. The stack pages and the list must exist before _render runs. The list's bind
// reads m_data.results by index, so _render sets the item count from that same data before the
// list is shown. load() comes last, after the chips exist.
PurchaseReportScreen::PurchaseReportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("purchaseReportScreen"));
    AppTypography::loadFonts();
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(12);
    m_chipSlot = new QVBoxLayout;
    m_chipSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_chipSlot);
    column->addWidget(_buildTotalCard());

    m_stack = new QStackedWidget(page);
    m_progress = ProgressIndicator::centred(m_stack);
    m_stack->addWidget(m_progress);
    // Retry starts a new load. Its task is not awaited, so a newer load still supersedes it
    // through the generation check.
    m_errorView = new ErrorView({.title = tr("Error loading report"), .onRetry = [this] { load(); }}, m_stack);
    m_stack->addWidget(m_errorView);
    m_empty = emptyPurchases(m_stack);
    m_stack->addWidget(m_empty);
    m_list = new LazyListView({.estimatedRowHeight = 150, .spacing = 12, .margins = {0, 0, 0, 16}},
                              {.create = [](int, QWidget *parent) { return new PurchaseCard(parent); },
                               .bind =
                                   [this](QWidget *cell, int index) {
                                       // index is always below the count that _render last passed
                                       // to setItemCount, taken from m_data.results.
                                       static_cast<PurchaseCard *>(cell)->setPurchase(m_data.results.at(size_t(index)));
                                   }},
                              m_stack);
    m_list->setObjectName(QStringLiteral("purchaseList"));
    m_stack->addWidget(m_list);
    // The pull gesture gets the load task itself rather than a fire-and-forget call.
    new PullToRefresh(m_list, [this] { return load(); });
    column->addWidget(m_stack, 1);

    // Installs a column layout on this screen, with the app bar above page, and returns the bar so
    // the refresh action can be added.
    m_appBar = report_parts::orangePage(this, tr("Purchase Report"), page);
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { load(); });
    _renderChips();
    load();
}

// The labels start as a zero amount and "0 orders". The first _render, inside load(), overwrites
// them.
QWidget *PurchaseReportScreen::_buildTotalCard()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("purchaseTotalCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#purchaseTotalCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(AppColors::border)));
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    auto *icon = iconLabel(QStringLiteral("shopping_bag"), yellow, 24, IconStyle::filled, card);
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(tr("Total Purchases"), AppTypography::bodySmall().font(), AppColors::textSecondary, card));
    m_total = textLabel(Formatters::currency(0), AppTypography::titleLarge().withWeight(700).font(), AppColors::textPrimary,
                        card);
    m_total->setObjectName(QStringLiteral("purchaseGrandTotal"));
    texts->addWidget(m_total);
    row->addLayout(texts, 1);
    m_orders = textLabel(QStringLiteral("0") + tr(" orders"), AppTypography::bodyMedium().withWeight(600).font(),
                         AppColors::textSecondary, card);
    m_orders->setObjectName(QStringLiteral("purchaseOrders"));
    row->addWidget(m_orders);
    return card;
}

// The ranges are whole days, and both ends are included in the query. A custom period missing
// either date, or any unknown period word, falls back to today alone.
PurchaseReportScreen::Range PurchaseReportScreen::rangeOf(const QString &period, const QDate &today,
                                                          std::optional<QDate> customStart,
                                                          std::optional<QDate> customEnd)
{
    if (period == QLatin1String("this_week"))
        return {today.addDays(-(today.dayOfWeek() - 1)), today};
    if (period == QLatin1String("this_month"))
        return {QDate(today.year(), today.month(), 1), today};
    // Both custom dates must be set, otherwise the period is treated as today.
    if (period == QLatin1String("custom") && customStart && customEnd)
        return {*customStart, *customEnd};
    return {today, today};
}

QCoro::Task<> PurchaseReportScreen::selectPeriod(const QString &period)
{
    // This also means tapping Custom while Custom is already selected does not reopen the picker.
    if (period == m_period)
        co_return; // the selected chip does nothing
    if (period != QLatin1String("custom")) {
        m_period = period;
        _renderChips();
        co_await load();
        co_return;
    }
    // The picker suspends this coroutine, and the screen may be destroyed meanwhile. self is
    // checked before any member is touched again.
    QPointer self(this);
    std::optional<DatePicker::Range> initial;
    // The picker opens on the previous custom range, or else on the 30 days ending now.
    if (m_customStart && m_customEnd)
        initial = DatePicker::Range{*m_customStart, *m_customEnd};
    else
        initial = DatePicker::Range{Clock::now().addSecs(-defaultRangeSeconds).date(), Clock::now().date()};
    const auto picked = co_await report_parts::pickReportRange(this, initial);
    // A cancelled picker, or a screen closed while the picker was open, leaves the period, the
    // dates and the chips as they were.
    if (!self || !picked)
        co_return; // the previous chip stays selected
    m_customStart = picked->start;
    m_customEnd = picked->end;
    m_period = QStringLiteral("custom");
    _renderChips();
    co_await load();
}

QCoro::Task<> PurchaseReportScreen::load()
{
    // Each call takes a new number. A reply is applied only if no later load started while it was
    // in flight.
    const quint64 generation = ++m_generation;
    m_isLoading = true;
    // The old error is cleared before rendering, so the spinner replaces the error view. The total
    // and order count keep the previous data.
    m_error = nullptr;
    _render();
    QPointer self(this);
    ApiClient &client = m_container.read(apiClientProvider);
    // The range is worked out at request time from today's date, so "today" or "this week" follows
    // the clock on every reload.
    const Range range = rangeOf(m_period, Clock::now().date(), m_customStart, m_customEnd);
    // Dates go as ISO days. A single request asks for a page size of 10000.
    const QList<QPair<QString, QString>> query{{QStringLiteral("purchase_date__gte"), report_parts::isoDay(range.start)},
                                               {QStringLiteral("purchase_date__lte"), report_parts::isoDay(range.end)},
                                               {QStringLiteral("page_size"), QStringLiteral("10000")}};
    try {
        const ApiResponse response = co_await client.get(QStringLiteral("/purchases/"), query);
        // A stale or orphaned reply is dropped without touching any state. The newer load owns
        // m_isLoading.
        if (!self || generation != m_generation)
            co_return;
        // The whole result set is replaced, never merged.
        m_data = PurchaseReportData::fromReply(response.data);
    } catch (...) {
        // A failure of a superseded load is ignored in the same way as a stale success.
        if (!self || generation != m_generation)
            co_return;
        // The previous list and total stay.
        m_error = std::current_exception();
    }
    // Only the latest load reaches here, so loading ends only when the newest request is done.
    m_isLoading = false;
    _render();
}

void PurchaseReportScreen::_renderChips()
{
    // The old row is hidden and deleted later, not at once, because this call can come from inside
    // one of its own chip taps.
    if (m_chips) {
        // Rebuilt with the new selection; the old row may be running its tap.
        m_chipSlot->removeWidget(m_chips);
        m_chips->hide();
        m_chips->deleteLater();
    }
    // The selected chip comes from m_period. A tap starts selectPeriod, and the returned task is
    // not awaited.
    m_chips = new report_parts::PeriodChips({{tr("Today"), QStringLiteral("today")},
                                             {tr("This Week"), QStringLiteral("this_week")},
                                             {tr("This Month"), QStringLiteral("this_month")},
                                             {tr("Custom"), QStringLiteral("custom")}},
                                            m_period, yellow, [this](const QString &value) { selectPeriod(value); });
    m_chipSlot->addWidget(m_chips);
}

void PurchaseReportScreen::_render()
{
    // The total and count are refreshed on every render, even while loading or on error, so they
    // show the last stored data.
    m_total->setText(Formatters::currency(m_data.total));
    m_orders->setText(QString::number(m_data.results.size()) + tr(" orders"));
    // An authentication error shows the spinner instead of the error view.
    if (m_isLoading || (m_error && isAuthError(m_error))) {
        m_stack->setCurrentWidget(m_progress);
    } else if (m_error) {
        m_errorView->setMessage(getErrorMessage(m_error));
        m_stack->setCurrentWidget(m_errorView);
    } else if (m_data.results.empty()) {
        m_stack->setCurrentWidget(m_empty);
    } else {
        // The count is set before the list becomes the current page, so bind never reads past
        // m_data.results.
        m_list->setItemCount(int(m_data.results.size()));
        m_stack->setCurrentWidget(m_list);
    }
}

// Returns the label's text as displayed, formatting included.
QString PurchaseReportScreen::totalText() const
{
    return m_total->text();
}

QString PurchaseReportScreen::ordersText() const
{
    return m_orders->text();
}

// Returns whichever stack page _render last chose.
QWidget *PurchaseReportScreen::shownView() const
{
    return m_stack->currentWidget();
}
