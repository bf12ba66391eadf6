/*
 * Shows profit and loss, expenses and cashflow reports for one date range, each on its own tab
 * under a painted orange tab bar. The range starts as the last 30 days and changes through the app
 * bar's date picker. _buildFilters turns the range into the key under which _render reads the
 * three report providers. _render follows each provider so that a change reruns it, and for each
 * tab whose body hands back a report it builds that tab's content as a lazy list of rows with
 * pull-to-refresh. Retry and pull both invalidate the provider entry for the filters current at
 * that moment.
 */
#include "features/reports/screens/FinancialReportScreen.h"

#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/Formatters.h"
#include "core/utils/UncaughtErrors.h"
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/providers/ReportProviders.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace reports;
using namespace report_parts;

namespace {

constexpr QColor green = AppColors::systemGreen;
constexpr QColor red = AppColors::systemRed;
constexpr QColor orange = AppColors::primary;
constexpr qint64 thirtyDays = 2'592'000;

struct StatementOptions
{
    bool bold = false;
    bool large = false;
    bool negative = false; // shown as minus the absolute value
};

// Fonts depend on the options. Bold uses titleMedium when large is set and bodyLarge otherwise, at
// weight 700 for both texts. Without bold, the label is bodyMedium and the amount bodyMedium at
// weight 600, so large only changes anything together with bold.
QWidget *statementRow(const QString &label, double amount, const QColor &color, StatementOptions options)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("statementRow"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 8, 16, 8);
    const TextStyle &style = options.large ? AppTypography::titleMedium() : AppTypography::bodyLarge();
    const QFont labelFont = options.bold ? style.withWeight(700).font() : AppTypography::bodyMedium().font();
    const QFont amountFont = options.bold ? style.withWeight(700).font() : AppTypography::bodyMedium().withWeight(600).font();
    auto *name = WidgetKit::textLabel(label, labelFont, AppColors::textPrimary, row);
    name->setObjectName(QStringLiteral("statementLabel"));
    layout->addWidget(name, 1);
    // Example: with negative set, 120 and -120 both show as the currency text of -120.
    auto *value = WidgetKit::textLabel(Formatters::currency(options.negative ? -std::abs(amount) : amount), amountFont, color, row);
    value->setObjectName(QStringLiteral("statementAmount"));
    layout->addWidget(value);
    return row;
}

// A leading stretch pushes the label and value to the right edge. The percent keeps one decimal,
// so 23.46 shows as "23.5%".
QWidget *marginLine(const QString &label, double percent)
{
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("marginLine"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(WidgetKit::textLabel(label + QStringLiteral(": "), AppTypography::bodySmall().font(),
                                           AppColors::textSecondary, row));
    auto *value = WidgetKit::textLabel(QString::number(percent, 'f', 1) + QLatin1Char('%'),
                                       AppTypography::bodySmall().withWeight(700).font(), orange, row);
    value->setObjectName(QStringLiteral("marginValue"));
    layout->addWidget(value);
    return row;
}

QWidget *line(int thickness)
{
    auto *rule = new QWidget;
    // Rules thicker than 1 get the darker grey and their own object name; a thickness of 1 or less
    // gets the divider colour.
    rule->setObjectName(thickness > 1 ? QStringLiteral("thickDivider") : QStringLiteral("divider"));
    rule->setFixedHeight(thickness);
    rule->setAttribute(Qt::WA_StyledBackground);
    rule->setStyleSheet(QStringLiteral("background: %1;").arg(AppTheme::cssColor(thickness > 1 ? AppColors::grey400 : AppColors::divider)));
    return rule;
}

// A share of a base: 0 when the base is 0 or less.
double shareOf(double amount, double base)
{
    // Example: 25 of a base of 200 gives 12.5, and a base of 0 gives 0 rather than a division by
    // zero.
    return base > 0 ? amount / base * 100.0 : 0.0;
}

// The bar and the whole-percent text use the same share of base, so a zero base shows an empty bar
// at 0.
QWidget *breakdownRow(const QString &label, double amount, double base, const QColor &color)
{
    const double share = shareOf(amount, base);
    CardFrame *box = whiteCard();
    box->setObjectName(QStringLiteral("breakdownRow"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(16, 12, 16, 12);
    auto *top = new QHBoxLayout;
    top->addWidget(WidgetKit::textLabel(label, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, box), 1);
    auto *value = WidgetKit::textLabel(Formatters::currency(amount), AppTypography::bodyMedium().withWeight(700).font(), color, box);
    value->setObjectName(QStringLiteral("breakdownAmount"));
    top->addWidget(value);
    column->addLayout(top);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new ShareBar(share, color, box), 1);
    auto *text = WidgetKit::textLabel(wholePercent(share), AppTypography::bodySmall().font(), AppColors::textSecondary, box);
    text->setObjectName(QStringLiteral("shareText"));
    bottom->addWidget(text);
    column->addLayout(bottom);
    return box;
}

// A list line in a tinted circle: icon, title, subtitle and amount.
class ListLine : public CardFrame
{
public:
    // Starts with a blank icon and a red amount; set replaces both for each bound row.
    explicit ListLine(QWidget *parent) : CardFrame({.border = AppColors::border, .radius = 10}, parent)
    {
        setObjectName(QStringLiteral("listLine"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 10, 16, 10);
        row->setSpacing(12);
        m_icon = new TintedIcon({}, red, 36, true, this);
        m_icon->setObjectName(QStringLiteral("lineIcon"));
        row->addWidget(m_icon);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = WidgetKit::textLabel({}, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, this);
        m_title->setObjectName(QStringLiteral("lineTitle"));
        texts->addWidget(m_title);
        m_subtitle = WidgetKit::textLabel({}, AppTypography::bodySmall().font(), AppColors::textSecondary, this);
        m_subtitle->setObjectName(QStringLiteral("lineSubtitle"));
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
        m_amount = WidgetKit::textLabel({}, AppTypography::bodyMedium().withWeight(700).font(), red, this);
        m_amount->setObjectName(QStringLiteral("lineAmount"));
        row->addWidget(m_amount);
    }

    void set(const QString &icon, const QColor &color, const QString &title, const QString &subtitle, const QString &amount,
             const QColor &amountColor)
    {
        m_icon->set(icon, color);
        m_title->setText(title);
        m_subtitle->setText(subtitle);
        m_amount->setText(amount);
        // The amount colour is set on every bind, because a reused line may have last shown a row
        // of another colour.
        WidgetKit::setTextColor(m_amount, amountColor);
    }

private:
    TintedIcon *m_icon;
    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_amount;
};

// An expense category: name, count and average, its share of the category
// totals as a bar, the total over the share.
QWidget *categoryLine(const ExpenseCategoryData &category, double share)
{
    auto *box = new CardFrame({.border = AppColors::border, .radius = 10});
    box->setObjectName(QStringLiteral("categoryLine"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(16, 10, 16, 10);
    auto *left = new QVBoxLayout;
    left->setSpacing(4);
    left->addWidget(WidgetKit::textLabel(category.category, AppTypography::bodyMedium().withWeight(600).font(), AppColors::textPrimary, box));
    left->addWidget(WidgetKit::textLabel(QString::number(category.count) + QObject::tr(" transactions • Avg: ")
                                             + Formatters::currency(category.average()),
                                         AppTypography::bodySmall().font(), AppColors::textSecondary, box));
    left->addWidget(new ShareBar(share, red, box));
    row->addLayout(left, 1);
    auto *right = new QVBoxLayout;
    auto *total = WidgetKit::textLabel(Formatters::currency(category.total), AppTypography::bodyMedium().withWeight(700).font(), red, box);
    total->setAlignment(Qt::AlignRight);
    right->addWidget(total);
    // The share is printed with no decimals, so 33.4 shows as "33%"; a share that is not finite
    // prints as 0.
    auto *shareText = WidgetKit::textLabel(QString::number(std::isfinite(share) ? share : 0.0, 'f', 0) + QLatin1Char('%'),
                                           AppTypography::bodySmall().font(), AppColors::textSecondary, box);
    shareText->setObjectName(QStringLiteral("shareText"));
    shareText->setAlignment(Qt::AlignRight);
    right->addWidget(shareText);
    row->addLayout(right);
    return box;
}

// The tabs on the orange bar: white labels of 13 points with their icons, the
// selected one semi-bold under a white indicator, the others at 70 % opacity.
class OrangeTabBar : public QTabBar
{
public:
    OrangeTabBar()
    {
        setObjectName(QStringLiteral("financialTabs"));
        setExpanding(true);
        setDrawBase(false);
        setFont(AppTypography::labelLarge().withSize(13).font());
        setCursor(Qt::PointingHandCursor);
    }

protected:
    QSize tabSizeHint(int index) const override
    {
        const QSize base = QTabBar::tabSizeHint(index);
        // Adds 24 pixels to Qt's width for the icon and gap that paintEvent draws before the text,
        // and fixes the height at 48.
        return {base.width() + 24, 48};
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The whole bar is filled first. QTabBar's own painting is never called, so this method
        // draws every part of each tab.
        painter.fillRect(rect(), orange);
        for (int i = 0; i < count(); ++i) {
            const QRect box = tabRect(i);
            const bool selected = i == currentIndex();
            QFont label = font();
            label.setWeight(selected ? QFont::DemiBold : QFont::Normal);
            painter.setFont(label);
            const QColor color = selected ? QColor(Qt::white) : WidgetKit::withAlpha(Qt::white, 0.7);
            // Qt tab text uses "&&" for one literal ampersand; replacing it makes the measured
            // width match the text that is drawn.
            const int textWidth = QFontMetrics(label).horizontalAdvance(tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&")));
            // The 18-pixel icon, a 6-pixel gap and the text are centred as one group. With text 60
            // pixels wide and the tab centred at x = 100, the group is 84 wide, the icon starts at
            // 58 and the text at 82.
            const int left = box.center().x() - (textWidth + 24) / 2;
            painter.drawPixmap(QRect(left, box.center().y() - 9, 18, 18),
                               AppIcons::pixmap(m_icons.value(i), color, 18, IconStyle::filled, devicePixelRatioF()));
            painter.setPen(color);
            painter.drawText(QRect(left + 24, box.top(), textWidth + 4, box.height()), Qt::AlignVCenter | Qt::AlignLeft,
                             tabText(i).replace(QStringLiteral("&&"), QStringLiteral("&")));
            // A 3-pixel white indicator along the bottom marks the selected tab.
            if (selected)
                painter.fillRect(QRect(box.left(), box.bottom() - 2, box.width(), 3), Qt::white);
        }
    }

public:
    void addIconTab(const QString &icon, const QString &text)
    {
        // Icons are stored by tab index, so tabs must be added through this method; a tab added
        // with addTab alone gets an empty icon name from value(i).
        m_icons.append(icon);
        addTab(text);
    }

private:
    QStringList m_icons;
};

// Wraps a factory of parentless widgets into a row creator that gives each widget the list's
// parent. The factory runs whenever the row is created, so its captures must stay valid after the
// builder returns.
ReportRow fixed(const QString &kind, std::function<QWidget *()> make)
{
    return {kind, [make](QWidget *parent) {
                QWidget *widget = make();
                widget->setParent(parent);
                return widget;
            }};
}

} // namespace

// The two ends come from separate Clock::now calls, with the start 30 days before now.
FinancialReportScreen::FinancialReportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_start(Clock::now().addSecs(-thirtyDays)), m_end(Clock::now())
{
    setObjectName(QStringLiteral("financialReportScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_appBar = new AppBar({.title = tr("Financial Reports")});
    // The picker's task runs without being awaited; _selectDateRange itself checks that the screen
    // still exists when it resumes.
    m_appBar->addAction(QStringLiteral("date_range"), tr("Select Date Range"), [this] { runUnawaited(_selectDateRange()); })
        ->setObjectName(QStringLiteral("rangeButton"));
    auto *tabBar = new OrangeTabBar;
    tabBar->addIconTab(QStringLiteral("trending_up"), tr("P&&L")); // "&&" is one ampersand
    tabBar->addIconTab(QStringLiteral("payments"), tr("Expenses"));
    tabBar->addIconTab(QStringLiteral("account_balance"), tr("Cashflow"));
    m_tabBar = tabBar;
    m_tabs = new SwipeTabView(m_tabBar);
    const char *titles[] = {"Couldn't load the profit and loss report", "Couldn't load the expenses report",
                            "Couldn't load the cashflow report"};
    // Each retry builds its filters when it runs, so it invalidates the entry for the range shown
    // at that time.
    const std::function<void()> retries[] = {
        [this] { m_container.invalidate(profitLossReportProvider, _buildFilters()); },
        [this] { m_container.invalidate(expensesReportProvider, _buildFilters()); },
        [this] { m_container.invalidate(cashflowReportProvider, _buildFilters()); },
    };
    // Bodies go into the swipe view in the order of the tab labels, so page i, titles[i] and
    // retries[i] all belong to the same report.
    for (int tab = 0; tab < 3; ++tab) {
        m_bodies[tab] = new ReportValueBody({.errorTitle = tr(titles[tab]), .onRetry = retries[tab]});
        m_tabs->addWidget(m_bodies[tab]);
    }
    layout->addWidget(new AdaptiveScaffold({.appBar = m_appBar, .tabBar = m_tabBar, .body = m_tabs}));
    // Renders once so that each tab starts in whatever state its provider holds for the default
    // range.
    _render();
}

ReportFilters FinancialReportScreen::_buildFilters() const
{
    // The start and end are passed as day strings, and the third filter is left unset.
    return {isoDay(m_start.date()), isoDay(m_end.date()), std::nullopt};
}

void FinancialReportScreen::_render()
{
    const ReportFilters key = _buildFilters();
    const auto rerender = [this] { _render(); };
    auto &profitLoss = m_container.read(profitLossReportProvider, key);
    auto &expenses = m_container.read(expensesReportProvider, key);
    auto &cashflow = m_container.read(cashflowReportProvider, key);
    // Each watch gets the entry read for the current key, with _render as its callback, so a
    // change in that entry reruns this method.
    m_watches[ProfitLossTab].follow(profitLoss, this, rerender);
    m_watches[ExpensesTab].follow(expenses, this, rerender);
    m_watches[CashflowTab].follow(cashflow, this, rerender);
    // show returns the report only when the body is to display content, and only then is the tab's
    // list rebuilt from it.
    if (const auto *report = m_bodies[ProfitLossTab]->show(profitLoss.value(), &profitLoss))
        m_bodies[ProfitLossTab]->setContent(_buildProfitLoss(*report));
    if (const auto *report = m_bodies[ExpensesTab]->show(expenses.value(), &expenses))
        m_bodies[ExpensesTab]->setContent(_buildExpenses(*report));
    if (const auto *report = m_bodies[CashflowTab]->show(cashflow.value(), &cashflow))
        m_bodies[CashflowTab]->setContent(_buildCashflow(*report));
}

QCoro::Task<> FinancialReportScreen::_selectDateRange()
{
    // The picker dialog can outlive the screen, so the guarded pointer is checked before any
    // member is touched.
    QPointer self(this);
    const DatePicker::Range held{m_start.date(), m_end.date()};
    const auto picked = co_await pickReportRange(this, held);
    // A cancelled picker leaves the range unchanged.
    if (!self || !picked)
        co_return;
    // Both ends are set to midnight; only their dates reach the filters.
    m_start = QDateTime(picked->start, QTime(0, 0));
    m_end = QDateTime(picked->end, QTime(0, 0));
    _render();
}

// Built inside its tab's body, so it is styled once rather than again when the body takes it.
QWidget *FinancialReportScreen::_pullable(Tab tab, QList<ReportRow> rows, std::function<void()> invalidate)
{
    LazyListView *list = reportList(std::move(rows), m_bodies[tab]);
    list->setObjectName(QStringLiteral("financialTabView"));
    // The refresh is built from this tab's invalidate, so a pull reloads the provider entry for
    // the current filters, and _render then rebuilds the list.
    new PullToRefresh(list, refreshAtOnce(std::move(invalidate)));
    return list;
}

QWidget *FinancialReportScreen::_buildProfitLoss(const FinancialReportModel &report)
{
    // Rows are created lazily after this returns, so the lambdas capture a copy of the report and
    // not the reference.
    const FinancialReportModel r = report;
    QList<ReportRow> rows;
    rows << fixed("result", [r] {
        return resultCard({.figure = r.netIncome, .positiveIcon = "trending_up", .positiveWord = tr("Profitable"),
                           .negativeIcon = "trending_down", .negativeWord = tr("Loss"), .caption = tr("Net Income")});
    });
    rows << fixed("revenueHeader", [] { return sectionHeader("payments", tr("Revenue")); });
    rows << fixed("revenue", [r] { return statementRow(tr("Total Revenue"), r.revenue, green, {}); });
    rows << fixed("cogs", [r] { return statementRow(tr("Cost of Goods Sold"), r.cogs, red, {.negative = true}); });
    rows << fixed("divider1", [] { return line(1); });
    rows << fixed("grossProfit", [r] { return statementRow(tr("Gross Profit"), r.grossProfit, orange, {.bold = true}); });
    rows << fixed("grossMargin", [r] { return marginLine(tr("Gross Margin"), r.grossMargin); });
    rows << fixed("expensesHeader", [] { return sectionHeader("payment", tr("Expenses")); });
    // Each category gets its own kind name (category0, category1 and so on), so these rows stay
    // distinct in the list.
    for (int i = 0; i < r.expensesByCategory.size(); ++i) {
        const ExpenseCategory category = r.expensesByCategory[i];
        rows << fixed(QStringLiteral("category%1").arg(i),
                      [category] { return statementRow(category.category, category.total, red, {.negative = true}); });
    }
    // The second divider appears only when category lines sit above the total.
    if (!r.expensesByCategory.isEmpty())
        rows << fixed("divider2", [] { return line(1); });
    rows << fixed("totalExpenses",
                  [r] { return statementRow(tr("Total Expenses"), r.totalExpenses, red, {.bold = true, .negative = true}); });
    rows << fixed("thickDivider", [] { return line(3); });
    // Net income is green only above zero; zero and losses show in red.
    rows << fixed("netIncome", [r] {
        return statementRow(tr("Net Income"), r.netIncome, r.netIncome > 0 ? green : red, {.bold = true, .large = true});
    });
    rows << fixed("netMargin", [r] { return marginLine(tr("Net Margin"), r.netMargin); });
    return _pullable(ProfitLossTab, rows, [this] { m_container.invalidate(profitLossReportProvider, _buildFilters()); });
}

QWidget *FinancialReportScreen::_buildExpenses(const ExpenseReportModel &report)
{
    // One shared copy serves every row lambda, so the report is not copied once per row.
    const auto r = std::make_shared<const ExpenseReportModel>(report);
    QList<ReportRow> rows;
    rows << fixed("cards", [r] {
        return sideBySide(infoCard("payment", red, Formatters::currency(r->totalAmount), tr("Total Expenses")),
                          infoCard("receipt", orange, QString::number(r->count), tr("Transactions")));
    });
    if (!r->byCategory.isEmpty()) {
        // Shares are taken of the sum of the category totals, not of totalAmount, so the category
        // percentages add up to about 100. Example: totals of 30 and 10 give shares of 75 and 25.
        double sum = 0.0;
        for (const ExpenseCategoryData &category : r->byCategory)
            sum += category.total;
        rows << fixed("categoryHeader", [] { return sectionHeader("category", tr("By Category")); });
        for (int i = 0; i < r->byCategory.size(); ++i) {
            const double share = shareOf(r->byCategory[i].total, sum);
            rows << fixed(QStringLiteral("category%1").arg(i), [r, i, share] { return categoryLine(r->byCategory[i], share); });
        }
    }
    if (!r->byDate.isEmpty()) {
        rows << fixed("dateHeader", [] { return sectionHeader("calendar_today", tr("By Date")); });
        for (int i = 0; i < r->byDate.size(); ++i) {
            // Date lines share one kind with separate create and bind steps, so a line widget can
            // be bound to any day by its index.
            rows << ReportRow{"dateLine", [](QWidget *parent) { return new ListLine(parent); }, [r, i](QWidget *widget) {
                                  const ExpenseDateData &day = r->byDate[i];
                                  static_cast<ListLine *>(widget)->set("calendar_today", red, Formatters::date(day.date),
                                                                       QString::number(day.count) + tr(" transactions"),
                                                                       Formatters::currency(day.total), red);
                              }};
        }
    }
    return _pullable(ExpensesTab, rows, [this] { m_container.invalidate(expensesReportProvider, _buildFilters()); });
}

QWidget *FinancialReportScreen::_buildCashflow(const CashflowReportModel &report)
{
    const auto r = std::make_shared<const CashflowReportModel>(report);
    QList<ReportRow> rows;
    rows << fixed("result", [r] {
        return resultCard({.figure = r->netCashFlow, .positiveIcon = "add", .positiveWord = tr("Positive Flow"),
                           .negativeIcon = "remove", .negativeWord = tr("Negative Flow"), .caption = tr("Net Cashflow")});
    });
    rows << fixed("cards", [r] {
        return sideBySide(infoCard("arrow_downward", green, Formatters::currency(r->totalInflow), tr("Total Inflow")),
                          infoCard("arrow_upward", red, Formatters::currency(r->totalOutflow), tr("Total Outflow")));
    });
    rows << fixed("inflowHeader", [] { return sectionHeader("trending_up", tr("Cash Inflows")); });
    // Inflow rows are shares of totalInflow and outflow rows are shares of totalOutflow, so each
    // section's bars are measured against that section's own total.
    rows << fixed("sales", [r] { return breakdownRow(tr("Sales Revenue"), r->inflows.sales, r->totalInflow, green); });
    rows << fixed("payments",
                  [r] { return breakdownRow(tr("Customer Payments"), r->inflows.customerPayments, r->totalInflow, green); });
    rows << fixed("outflowHeader", [] { return sectionHeader("trending_down", tr("Cash Outflows")); });
    rows << fixed("expenses", [r] { return breakdownRow(tr("Expenses"), r->outflows.expenses, r->totalOutflow, red); });
    rows << fixed("purchases", [r] { return breakdownRow(tr("Purchases"), r->outflows.purchases, r->totalOutflow, red); });
    if (!r->dailyFlow.isEmpty()) {
        rows << fixed("dayHeader", [] { return sectionHeader("calendar_today", tr("Daily Cashflow")); });
        for (int i = 0; i < r->dailyFlow.size(); ++i) {
            rows << ReportRow{"dayLine", [](QWidget *parent) { return new ListLine(parent); }, [r, i](QWidget *widget) {
                                  const DailyCashflow &day = r->dailyFlow[i];
                                  // isPositive chooses the arrow and the colour of both the icon
                                  // and the amount.
                                  const bool up = day.isPositive();
                                  static_cast<ListLine *>(widget)->set(
                                      up ? "arrow_upward" : "arrow_downward", up ? green : red, Formatters::date(day.date),
                                      tr("In: ") + Formatters::currency(day.inflow) + tr(" • Out: ") + Formatters::currency(day.outflow),
                                      Formatters::currency(day.net), up ? green : red);
                              }};
        }
    }
    return _pullable(CashflowTab, rows, [this] { m_container.invalidate(cashflowReportProvider, _buildFilters()); });
}
