/*
 * Builds the sales report: period chips, tappable totals for sales and profit, two growth figures,
 * and top-product and category sections shown only when they have entries, all in one scroll area.
 * The selection is m_period plus optional m_startDate and m_endDate. _buildFilters turns these
 * into the provider key that _render reads and follows, and that _invalidate, retry and
 * pull-to-refresh invalidate. Choosing a chip re-renders at once; "custom" also opens the
 * date-range picker, and picking a range stores it and re-renders. The summary cards push
 * breakdown routes whose query carries the same selection.
 */
#include "features/reports/screens/SalesReportScreen.h"

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTypography.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace reports;
using namespace report_parts;

namespace {

constexpr QColor salesGreen = AppColors::systemGreen;
constexpr QColor profitOrange = AppColors::primary;

// Shows the 1-based rank, as in "#1", in a 36-pixel circle (radius 18).
QLabel *positionBadge(int position, QWidget *parent)
{
    auto *label = WidgetKit::textLabel(QStringLiteral("#%1").arg(position), AppTypography::labelMedium().withWeight(700).font(),
                                       AppColors::primary, parent);
    label->setObjectName(QStringLiteral("positionBadge"));
    label->setAlignment(Qt::AlignCenter);
    label->setFixedSize(36, 36);
    label->setAttribute(Qt::WA_StyledBackground);
    label->setStyleSheet(QStringLiteral("#positionBadge { background: %1; border-radius: 18px; }")
                             .arg(AppTheme::cssColor(AppColors::systemOrange10)));
    return label;
}

// A growth figure: one decimal and "%" beside an arrow, green from 0 up, red below.
QWidget *growthCard(const QString &label, double growth, QWidget *parent)
{
    // For example, 0.0 shows a green up arrow with "0.0%", and -4.56 shows a red down arrow with
    // "-4.6%".
    const bool rising = growth >= 0;
    const QColor color = rising ? AppColors::systemGreen : AppColors::systemRed;
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("growthCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    card->setStyleSheet(QStringLiteral("#growthCard { background: white; border: 1px solid %1; border-radius: 12px; }")
                            .arg(AppTheme::cssColor(AppColors::border)));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(4);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *arrow = WidgetKit::iconLabel(rising ? QStringLiteral("arrow_upward") : QStringLiteral("arrow_downward"), color, 20,
                                       IconStyle::filled, card);
    arrow->setObjectName(rising ? QStringLiteral("arrowUp") : QStringLiteral("arrowDown"));
    row->addWidget(arrow);
    auto *value = WidgetKit::textLabel(QString::number(growth, 'f', 1) + QLatin1Char('%'),
                                       AppTypography::titleLarge().withWeight(700).font(), color, card);
    value->setObjectName(QStringLiteral("growthValue"));
    row->addWidget(value);
    row->addStretch(1);
    column->addLayout(row);
    column->addWidget(WidgetKit::textLabel(label, AppTypography::bodySmall().font(), AppColors::textSecondary, card));
    return card;
}

} // namespace

SalesReportScreen::SalesReportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("salesReportScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AppBar({.title = tr("Sales Report")});
    // The filter button skips the chips and opens the date-range picker directly.
    m_appBar->addAction(QStringLiteral("filter_list"), tr("Filter"), [this] { _showFilterDialog(); })
        ->setObjectName(QStringLiteral("filterButton"));
    m_body = new ReportValueBody({.errorTitle = tr("Couldn't load the sales report"), .onRetry = [this] { _invalidate(); }});
    layout->addWidget(new AdaptiveScaffold({.appBar = m_appBar, .body = m_body}));
    _render();
}

// Dates are sent only when the period is "custom" and both dates are set; then the period is left
// out. "custom" with a date missing falls through and is sent as the period "custom".
ReportFilters SalesReportScreen::_buildFilters() const
{
    if (m_period == QLatin1String("custom") && m_startDate && m_endDate)
        return {isoDay(*m_startDate), isoDay(*m_endDate), std::nullopt};
    return {std::nullopt, std::nullopt, m_period};
}

void SalesReportScreen::_render()
{
    auto &holder = m_container.read(salesReportProvider, _buildFilters());
    m_watch.follow(holder, this, [this] { _render(); });
    // Rebuilds the page only when show yields a report.
    if (const SalesReportModel *report = m_body->show(holder.value(), &holder))
        m_body->setContent(_buildReport(*report));
}

void SalesReportScreen::_invalidate()
{
    m_container.invalidate(salesReportProvider, _buildFilters());
}

// Runs on every loaded report: a new scroll area, chips and pull-to-refresh replace the previous
// ones in m_chips and m_pull.
QWidget *SalesReportScreen::_buildReport(const SalesReportModel &report)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("salesReportView"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *page = new QWidget(scroll);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);
    // The chips start on m_period, and each choice goes through _selectPeriod.
    m_chips = new PeriodChips({{tr("Today"), QStringLiteral("today")},
                               {tr("This Week"), QStringLiteral("this_week")},
                               {tr("This Month"), QStringLiteral("this_month")},
                               {tr("Custom"), QStringLiteral("custom")}},
                              m_period, AppColors::primary, [this](const QString &value) { _selectPeriod(value); }, page);
    column->addWidget(m_chips);
    column->addWidget(_buildSummaryCards(report, page));
    column->addWidget(_buildGrowthCards(report, page));
    if (!report.topProducts.isEmpty())
        column->addWidget(_buildTopProducts(report, page));
    if (!report.categoryData.isEmpty())
        column->addWidget(_buildCategories(report, page));
    column->addStretch(1);
    scroll->setWidget(page);
    // The refresh asks for the figures again and ends at once; they replace
    // these when they come.
    m_pull = new PullToRefresh(scroll, refreshAtOnce([this] { _invalidate(); }));
    return scroll;
}

QWidget *SalesReportScreen::_buildSummaryCards(const SalesReportModel &report, QWidget *parent)
{
    auto *sales = new SummaryCard({.icon = QStringLiteral("attach_money"),
                                   .color = salesGreen,
                                   .value = Formatters::currency(report.totalSales),
                                   .label = tr("Total Sales"),
                                   .onTap = [this] { _navigateToSalesBreakdown(); }});
    // The accessible names are fixed, untranslated strings, while the visible labels go through
    // tr.
    sales->setAccessibleName(QStringLiteral("Total Sales"));
    auto *profit = new SummaryCard({.icon = QStringLiteral("trending_up"),
                                    .color = profitOrange,
                                    .value = Formatters::currency(report.totalProfit),
                                    .label = tr("Profit"),
                                    .onTap = [this] { _navigateToProfitBreakdown(); }});
    profit->setAccessibleName(QStringLiteral("Profit"));
    return sideBySide(sales, profit, parent);
}

QWidget *SalesReportScreen::_buildGrowthCards(const SalesReportModel &report, QWidget *parent)
{
    // The growth cards start with no parent and are handed straight to sideBySide.
    return sideBySide(growthCard(tr("Sales Growth"), report.salesGrowth, nullptr),
                growthCard(tr("Profit Growth"), report.profitGrowth, nullptr), parent);
}

QWidget *SalesReportScreen::_buildTopProducts(const SalesReportModel &report, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("topProducts"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeader(QStringLiteral("star"), tr("Top Products"), section));
    QList<QWidget *> rows;
    for (int i = 0; i < report.topProducts.size(); ++i) {
        const TopProductItem &product = report.topProducts[i];
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("topProductRow"));
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(16, 12, 16, 12);
        layout->setSpacing(12);
        // i + 1 gives the rank, so the first product reads "#1".
        layout->addWidget(positionBadge(i + 1, row));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *name = WidgetKit::textLabel(product.name, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, row);
        name->setObjectName(QStringLiteral("productName"));
        texts->addWidget(name);
        auto *sold = WidgetKit::textLabel(tr("Sold: ") + writeDecimalText(product.quantity), AppTypography::bodySmall().font(),
                                          AppColors::textSecondary, row);
        sold->setObjectName(QStringLiteral("productSold"));
        texts->addWidget(sold);
        layout->addLayout(texts, 1);
        auto *revenue = WidgetKit::textLabel(Formatters::currency(product.revenue),
                                             AppTypography::bodyMedium().withWeight(600).font(), salesGreen, row);
        revenue->setObjectName(QStringLiteral("productRevenue"));
        layout->addWidget(revenue);
        rows << row;
    }
    column->addWidget(borderedList(rows, section));
    return section;
}

QWidget *SalesReportScreen::_buildCategories(const SalesReportModel &report, QWidget *parent)
{
    auto *section = new QWidget(parent);
    section->setObjectName(QStringLiteral("salesByCategory"));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(sectionHeader(QStringLiteral("pie_chart"), tr("Sales by Category"), section));
    // Each category's share is its sales over the sum for all categories. For example, 300 and 100
    // give 75 and 25.
    double sum = 0.0;
    for (const CategorySalesItem &category : report.categoryData)
        sum += category.sales;
    QList<QWidget *> rows;
    for (const CategorySalesItem &category : report.categoryData) {
        // A sum of 0 (all categories at zero sales) gives every share 0 and avoids dividing by
        // zero.
        const double share = sum > 0 ? category.sales / sum * 100.0 : 0.0;
        rows << shareRow({.title = category.name,
                          .subtitle = QString::number(category.count) + tr(" items"),
                          .amount = Formatters::currency(category.sales),
                          .shareText = wholePercent(share),
                          .share = share,
                          .barColor = AppColors::primary});
    }
    column->addWidget(borderedList(rows, section));
    return section;
}

// The period is stored and rendered before any picker opens. For "custom" without both dates, the
// report is read with period "custom" until a range is picked.
void SalesReportScreen::_selectPeriod(const QString &period)
{
    m_period = period;
    _render();
    if (period == QLatin1String("custom"))
        runUnawaited(_showDateRangePicker());
}

QCoro::Task<> SalesReportScreen::_showDateRangePicker()
{
    // The screen may be destroyed while the picker is awaited; self turns null then, and the
    // coroutine stops without touching members.
    QPointer self(this);
    std::optional<DatePicker::Range> initial;
    // The picker starts on the stored range only when both ends are set.
    if (m_startDate && m_endDate)
        initial = DatePicker::Range{*m_startDate, *m_endDate};
    const auto picked = co_await pickReportRange(this, initial);
    // A cancelled picker leaves the stored dates and period unchanged.
    if (!self || !picked)
        co_return;
    m_startDate = picked->start;
    m_endDate = picked->end;
    // Picking from the filter button also switches to "custom", so the new dates take part in the
    // filters.
    m_period = QStringLiteral("custom");
    _render();
}

void SalesReportScreen::_showFilterDialog()
{
    runUnawaited(_showDateRangePicker());
}

void SalesReportScreen::_pushBreakdown(const QString &routeName)
{
    // The query always carries the period. The dates are added under the same condition
    // _buildFilters uses. For example, "this_week" sends only period=this_week, while custom with
    // both dates also sends startDate and endDate as ISO days.
    QueryParameters query{{QStringLiteral("period"), m_period}};
    if (m_period == QLatin1String("custom") && m_startDate && m_endDate) {
        query.append({QStringLiteral("startDate"), isoDay(*m_startDate)});
        query.append({QStringLiteral("endDate"), isoDay(*m_endDate)});
    }
    if (AppRouter *router = AppRouter::of(this))
        router->pushNamed(routeName, {}, query);
}

void SalesReportScreen::_navigateToSalesBreakdown()
{
    _pushBreakdown(QStringLiteral("sales-breakdown"));
}

void SalesReportScreen::_navigateToProfitBreakdown()
{
    _pushBreakdown(QStringLiteral("profit-breakdown"));
}
