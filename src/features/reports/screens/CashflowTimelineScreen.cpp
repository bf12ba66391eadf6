/*
 * Shows a range's money movements as a lazily built list: a total card, two side boxes when no
 * type filter is set, a heading with the count, then one ledger row per movement or a single empty
 * notice. The constructor keeps the route's filters. key() fills in missing dates from the clock.
 * _render reads the cached provider value for that key, follows it so each change renders again,
 * and rebuilds the list when the body hands back a model. The list asks _itemAt for the kind at
 * each index, builds cells with _createItem and binds movement rows through _bindItem, all from
 * the kept m_timeline and m_shownKey.
 */
#include "features/reports/screens/CashflowTimelineScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/utils/IsoDateTime.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/LedgerRow.h"
#include "features/reports/screens/RangeTotalCard.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

using namespace WidgetKit;
using reports::CashflowTimelineItem;
using reports::CashflowTimelineModel;

namespace {

// Green marks inflows and a non-negative net, red marks outflows and a negative net, across the
// summary card, the side boxes and the ledger rows.
constexpr QColor green = AppColors::systemGreen;
constexpr QColor red = AppColors::systemRed;
constexpr qint64 defaultRangeSeconds = 2592000; // 30 days of 24 hours

// Maps a movement type to an icon name; any other type, the empty string included, gets the
// generic two-way arrow.
QString iconOf(const QString &type)
{
    if (type == QLatin1String("sale"))
        return QStringLiteral("point_of_sale");
    if (type == QLatin1String("expense"))
        return QStringLiteral("receipt");
    if (type == QLatin1String("purchase"))
        return QStringLiteral("shopping_bag");
    return QStringLiteral("swap_vert");
}

// "Mar 1 - Mar 31, 2026", empty when a date does not parse.
QString rangeLabelOf(const CashflowTimelineFilters &key)
{
    // Both ends must parse; if either fails the summary card gets an empty range label rather than
    // half a range.
    const auto start = IsoDateTime::tryParse(key.startDate);
    const auto end = IsoDateTime::tryParse(key.endDate);
    if (!start || !end)
        return {};
    return report_parts::formatDate(start->date(), QStringLiteral("MMM d")) + QStringLiteral(" - ")
           + report_parts::formatDate(end->date(), QStringLiteral("MMM d, yyyy"));
}

// A box of one side's total: icon, label and the amount in its colour.
QWidget *quickStat(const QString &objectName, const QString &icon, const QString &label, double amount,
                   const QColor &color, QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_StyledBackground);
    box->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 12px; }")
                           .arg(objectName, AppTheme::cssColor(withAlpha(color, 0.08))));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    top->setSpacing(6);
    top->addWidget(iconLabel(icon, color, 18, IconStyle::outlined, box));
    top->addWidget(textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, box), 1);
    column->addLayout(top);
    auto *value = textLabel(Formatters::currency(amount), AppTypography::titleMedium().withWeight(700).font(), color, box);
    value->setObjectName(QStringLiteral("quickStatAmount"));
    column->addWidget(value);
    return box;
}

// The caller builds the count text, so this box only lays out the fixed title above it.
QWidget *heading(const QString &count, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(2);
    column->addWidget(textLabel(QObject::tr("Timeline"), AppTypography::titleMedium().withWeight(700).font(),
                                AppColors::textPrimary, box));
    auto *countLabel = textLabel(count, AppTypography::bodySmall().font(), AppColors::textSecondary, box);
    countLabel->setObjectName(QStringLiteral("timelineCount"));
    column->addWidget(countLabel);
    return box;
}

} // namespace

// The title follows the type filter; a type other than "inflow" or "outflow" keeps the general
// title. Retry invalidates key() as it stands when pressed. _render runs last because it needs
// m_body.
CashflowTimelineScreen::CashflowTimelineScreen(ProviderContainer &container, std::optional<QString> startDate,
                                               std::optional<QString> endDate, std::optional<QString> type,
                                               QWidget *parent)
    : QWidget(parent), m_container(container), m_startDate(std::move(startDate)), m_endDate(std::move(endDate)),
      m_type(std::move(type))
{
    setObjectName(QStringLiteral("cashflowTimelineScreen"));
    AppTypography::loadFonts();
    QString title = tr("Cashflow Timeline");
    if (m_type == QLatin1String("inflow"))
        title = tr("Cash Inflows");
    else if (m_type == QLatin1String("outflow"))
        title = tr("Cash Outflows");
    m_body = new ReportValueBody({.errorTitle = tr("Error loading data"),
                                  .onRetry = [this] { m_container.invalidate(cashflowTimelineReportProvider, key()); }});
    m_appBar = report_parts::orangePage(this, title, m_body);
    _render();
}

// Each missing date comes from today's midnight: the end is today and the start is thirty days of
// seconds earlier. Given dates and the type pass through unchanged. The key is worked out again on
// each call, so a screen opened without dates reads a new key once the day changes.
CashflowTimelineFilters CashflowTimelineScreen::key() const
{
    const QDateTime today = Clock::now().date().startOfDay();
    return {m_startDate.value_or(report_parts::isoDay(today.addSecs(-defaultRangeSeconds).date())),
            m_endDate.value_or(report_parts::isoDay(today.date())), m_type};
}

void CashflowTimelineScreen::_render()
{
    // The key is taken once so the holder that is read, the one followed and m_shownKey all refer
    // to the same filters.
    const CashflowTimelineFilters current = key();
    auto &holder = m_container.read(cashflowTimelineReportProvider, current);
    m_watch.follow(holder, this, [this] { _render(); });
    // The model is copied and its key kept only when the body hands one back; only then is the
    // list rebuilt.
    if (const CashflowTimelineModel *timeline = m_body->show(holder.value(), &holder)) {
        m_timeline = *timeline;
        m_shownKey = current;
        m_body->setContent(_buildContent(m_timeline));
    }
}

bool CashflowTimelineScreen::_showsAll() const
{
    return !m_type;
}

QWidget *CashflowTimelineScreen::_buildContent(const CashflowTimelineModel &timeline)
{
    // The list holds no data of its own: it asks for each index's kind, creates a cell per kind
    // and binds it, all through the callbacks below.
    m_list = new LazyListView({.estimatedRowHeight = 72, .spacing = 12, .margins = {16, 16, 16, 16}},
                              {.kindOf = [this](int index) { return int(_itemAt(index).first); },
                               .create = [this](int kind, QWidget *parent) { return _createItem(kind, parent); },
                               .bind = [this](QWidget *cell, int index) { _bindItem(cell, index); }});
    m_list->setObjectName(QStringLiteral("cashflowTimelineList"));
    // Pull-to-refresh invalidates m_shownKey, the key of the figures on screen, which can differ
    // from key() once the day has changed.
    new PullToRefresh(m_list, report_parts::refreshAtOnce(
                                  [this] { m_container.invalidate(cashflowTimelineReportProvider, m_shownKey); }));
    // The fixed rows are summary, quick stats and heading, or two without quick stats; at least
    // one row follows for the empty notice. Five movements in the unfiltered view give 3 + 5 = 8
    // rows.
    const int fixed = _showsAll() ? 3 : 2;
    m_list->setItemCount(fixed + std::max<int>(1, int(timeline.items.size())));
    return m_list;
}

std::pair<CashflowTimelineScreen::Item, int> CashflowTimelineScreen::_itemAt(int index) const
{
    // In the unfiltered view index 0 is the summary, 1 the quick stats, 2 the heading and 3 the
    // first movement; with a type filter the heading is index 1 and the first movement index 2.
    if (index == 0)
        return {Item::Summary, 0};
    int at = index - 1;
    if (_showsAll()) {
        if (at == 0)
            return {Item::QuickStats, 0};
        --at;
    }
    if (at == 0)
        return {Item::Heading, 0};
    // With no movements the one row after the heading is the empty notice; otherwise the second
    // value is the movement's position in items.
    return {m_timeline.items.isEmpty() ? Item::Empty : Item::Movement, at - 1};
}

QString CashflowTimelineScreen::kindAt(int index) const
{
    // The names follow the order of Item, so Movement reads as "item".
    static const char *const names[] = {"summary", "quickStats", "heading", "item", "empty"};
    return QString::fromLatin1(names[int(_itemAt(index).first)]);
}

QWidget *CashflowTimelineScreen::_createItem(int kind, QWidget *parent)
{
    // The colour of the summary card comes from the sign of the net, including when the card shows
    // a single side's total.
    const double net = m_timeline.totalInflow - m_timeline.totalOutflow;
    const bool positive = net >= 0;
    switch (Item(kind)) {
    case Item::Summary: {
        QString title = tr("Net Cash Flow");
        double amount = net;
        if (m_type == QLatin1String("inflow")) {
            title = tr("Total Inflow");
            amount = m_timeline.totalInflow;
        } else if (m_type == QLatin1String("outflow")) {
            title = tr("Total Outflow");
            amount = m_timeline.totalOutflow;
        }
        // The amount is shown without its sign; the colour, and in the unfiltered view the
        // footnote, tell a positive net from a negative one.
        return new RangeTotalCard({.title = title,
                                   .rangeLabel = rangeLabelOf(m_shownKey),
                                   .amount = Formatters::currency(std::abs(amount)),
                                   .footnote = _showsAll() ? (positive ? tr("Positive cashflow") : tr("Negative cashflow"))
                                                           : QString(),
                                   .color = positive ? green : red},
                                  parent);
    }
    case Item::QuickStats: {
        auto *row = new QWidget(parent);
        row->setObjectName(QStringLiteral("quickStats"));
        auto *boxes = new QHBoxLayout(row);
        boxes->setContentsMargins(0, 0, 0, 0);
        boxes->setSpacing(12);
        boxes->addWidget(quickStat(QStringLiteral("inflowsBox"), QStringLiteral("arrow_downward"), tr("Inflows"),
                                   m_timeline.totalInflow, green, row),
                         1);
        boxes->addWidget(quickStat(QStringLiteral("outflowsBox"), QStringLiteral("arrow_upward"), tr("Outflows"),
                                   m_timeline.totalOutflow, red, row),
                         1);
        return row;
    }
    case Item::Heading:
        return heading(QString::number(m_timeline.items.size()) + tr(" transactions"), parent);
    case Item::Movement:
        return new LedgerRow(parent);
    case Item::Empty: {
        auto *view = new QWidget(parent);
        view->setObjectName(QStringLiteral("noTransactions"));
        auto *column = new QVBoxLayout(view);
        column->setContentsMargins(0, 32, 0, 32);
        column->setSpacing(12);
        column->addWidget(iconLabel(QStringLiteral("swap_horiz"), AppColors::grey300, 64, IconStyle::outlined, view), 0,
                          Qt::AlignHCenter);
        column->addWidget(textLabel(tr("No transactions in this period"), AppTypography::bodyLarge().font(),
                                    AppColors::textSecondary, view),
                          0, Qt::AlignHCenter);
        return view;
    }
    }
    // Reached only for a kind value outside Item, so the list still gets a cell.
    return new QWidget(parent);
}

void CashflowTimelineScreen::_bindItem(QWidget *cell, int index)
{
    const auto [item, at] = _itemAt(index);
    if (item != Item::Movement)
        return; // the other items are built for this timeline and never change
    // Only Movement items reach here, and _itemAt gives them an index within items, so at() stays
    // in range.
    const CashflowTimelineItem &movement = m_timeline.items.at(at);
    QString subtitle = movement.subtitle;
    // Shown as written: a time with a zone in UTC, one without as it is.
    if (const auto time = IsoDateTime::tryParse(movement.date))
        subtitle += QStringLiteral(" • ") + report_parts::formatDateTime(*time, QStringLiteral("MMM d, h:mm AP"));
    // The sign is written out before the formatted amount, which is given as the movement stores
    // it.
    const bool inflow = movement.isInflow();
    static_cast<LedgerRow *>(cell)->setEntry(
        {.icon = iconOf(movement.type),
         .color = inflow ? green : red,
         .title = movement.title,
         .subtitle = subtitle,
         .amount = (inflow ? QStringLiteral("+") : QStringLiteral("-")) + Formatters::currency(movement.amount),
         .badge = movement.type.toUpper()});
}
