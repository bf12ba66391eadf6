/*
 * Shows the cash-flow report for a date range on a stack of three pages: a spinner, a no-data
 * label and the report. _load fetches /reports/cashflow/ for m_start..m_end, stores the figures
 * with their range and calls _render. _render picks the page and rebuilds the report page from the
 * stored figures. The range starts as the last 30 days and changes through pickRange, while
 * refresh and pull-to-refresh reload it. Cards and sections open the timeline route for the shown
 * range.
 */
#include "features/reports/screens/CashflowReportScreen.h"

#include "core/routing/AppRouter.h"
#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ProgressIndicator.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/CashflowReportParts.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace WidgetKit;
using namespace cashflow_detail;

namespace {

constexpr QColor green = AppColors::systemGreen;
constexpr QColor red = AppColors::systemRed;
// 30 × 86400 seconds: the default range ends now and starts this far back.
constexpr qint64 defaultRangeSeconds = 2592000; // 30 days of 24 hours

// Formats both ends by date only, with a zero-padded day, joined by " - ".
QString rangeTextOf(const QDateTime &start, const QDateTime &end)
{
    return report_parts::formatDate(start.date(), QStringLiteral("MMM dd, yyyy")) + QStringLiteral(" - ")
           + report_parts::formatDate(end.date(), QStringLiteral("MMM dd, yyyy"));
}

} // namespace

// Both ends keep their time of day until a range is picked.
CashflowReportScreen::CashflowReportScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_start(Clock::now().addSecs(-defaultRangeSeconds)),
      m_end(Clock::now())
{
    setObjectName(QStringLiteral("cashflowReportScreen"));
    AppTypography::loadFonts();
    m_stack = new QStackedWidget;
    m_progress = ProgressIndicator::centred(m_stack);
    m_stack->addWidget(m_progress);
    QLabel *noData = textLabel(tr("No data available"), AppTypography::bodyLarge().font(), AppColors::textSecondary, m_stack);
    noData->setAlignment(Qt::AlignCenter);
    m_empty = noData;
    m_stack->addWidget(m_empty);
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(QStringLiteral("cashflowReportView"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_stack->addWidget(m_scroll);
    // The pull gesture is given _load's task, so a pull runs the same path as the app-bar refresh.
    new PullToRefresh(m_scroll, [this] { return _load(); });

    m_appBar = report_parts::orangePage(this, tr("Cashflow Report"), m_stack);
    m_appBar->addAction(QStringLiteral("date_range"), tr("Select date range"), [this] { pickRange(); });
    m_appBar->addAction(QStringLiteral("refresh"), tr("Refresh"), [this] { refresh(); });
    _load();
}

QCoro::Task<> CashflowReportScreen::pickRange()
{
    // Guards the resumed coroutine, since the screen may be destroyed while the picker is open.
    QPointer self(this);
    const DatePicker::Range shown{m_start.date(), m_end.date()};
    const auto picked = co_await report_parts::pickReportRange(this, shown);
    // When no range is picked, the range and figures stay as they are.
    if (!self || !picked)
        co_return;
    // Both ends are set to the start of their day; only their dates go into the request.
    m_start = picked->start.startOfDay();
    m_end = picked->end.startOfDay();
    co_await _load();
}

QCoro::Task<> CashflowReportScreen::refresh()
{
    return _load();
}

QCoro::Task<> CashflowReportScreen::_load()
{
    // Each load takes a new generation, and a reply is applied only if no later load has started.
    // For example, if load 1 is followed by load 2, load 1's reply or error is dropped and the
    // spinner stays until load 2 ends.
    const quint64 generation = ++m_generation;
    // Snapshot of the requested range, stored with the figures only on success.
    const Range range{m_start, m_end};
    m_isLoading = true;
    // Shows the spinner at once, replacing any report page until the load ends.
    _render();
    QPointer self(this);
    ApiClient &client = m_container.read(apiClientProvider);
    // The request carries start_date and end_date as isoDay texts of the range's dates.
    const QList<QPair<QString, QString>> query{{QStringLiteral("start_date"), report_parts::isoDay(range.start.date())},
                                               {QStringLiteral("end_date"), report_parts::isoDay(range.end.date())}};
    try {
        const ApiResponse response = co_await client.get(QStringLiteral("/reports/cashflow/"), query);
        // By the time the reply arrives, the screen may be gone or a newer load may own the view.
        if (!self || generation != m_generation)
            co_return;
        m_report = CashflowReportFigures::fromJson(response.data);
        m_reportRange = range;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self || generation != m_generation)
            co_return;
        // The range on screen stays the range of the figures on screen.
        if (m_report) {
            m_start = m_reportRange.start;
            m_end = m_reportRange.end;
        }
        // Without earlier figures the picked range stays and the empty page shows. Auth errors get
        // no snack bar here, and any other error shows its message.
        if (!isAuthError(error))
            SnackBar::error(this, tr("Error loading report: ") + getErrorMessage(error));
    }
    // Reached after success and after a handled error alike, so the latest load always clears its
    // spinner.
    m_isLoading = false;
    _render();
}

void CashflowReportScreen::_render()
{
    if (m_isLoading) {
        m_stack->setCurrentWidget(m_progress);
    } else if (!m_report) {
        m_stack->setCurrentWidget(m_empty);
    } else {
        // takeWidget hands the old page to the caller, so it is deleted here, through the event
        // loop, before a fresh page from the current figures replaces it.
        QWidget *old = m_scroll->takeWidget();
        if (old)
            old->deleteLater();
        m_scroll->setWidget(_buildReport(*m_report));
        m_stack->setCurrentWidget(m_scroll);
    }
}

// Builds a new page each time: the range card, then inflow and outflow totals side by side with
// the net below, then the inflow and outflow sections.
QWidget *CashflowReportScreen::_buildReport(const CashflowReportFigures &report)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(16);

    auto *rangeCard = new QFrame(page);
    rangeCard->setObjectName(QStringLiteral("cashflowRangeCard"));
    rangeCard->setAttribute(Qt::WA_StyledBackground);
    rangeCard->setStyleSheet(QStringLiteral("#cashflowRangeCard { background: %1; border-radius: 12px; }")
                                 .arg(AppTheme::cssColor(withAlpha(AppColors::primary, 0.1))));
    auto *rangeRow = new QHBoxLayout(rangeCard);
    rangeRow->setContentsMargins(16, 12, 16, 12);
    rangeRow->setSpacing(10);
    rangeRow->addWidget(iconLabel(QStringLiteral("calendar_today"), AppColors::primary, 20, IconStyle::outlined, rangeCard));
    // Reads m_start and m_end, which _load resets to the figures' range when a load fails while
    // figures are shown.
    auto *rangeText = textLabel(rangeTextOf(m_start, m_end), AppTypography::bodyMedium().withWeight(600).font(),
                                AppColors::textPrimary, rangeCard);
    rangeText->setObjectName(QStringLiteral("cashflowRange"));
    rangeRow->addWidget(rangeText, 1);
    column->addWidget(rangeCard);

    column->addWidget(textLabel(tr("Summary"), AppTypography::titleMedium().withWeight(700).font(), AppColors::textPrimary,
                                page));
    auto *totals = new QHBoxLayout;
    totals->setSpacing(12);
    totals->addWidget(new SummaryCard({.label = tr("Total Inflow"),
                                       .amount = report.totalInflow,
                                       .color = green,
                                       .icon = QStringLiteral("arrow_downward"),
                                       .onTap = [this] { _openTimeline(QStringLiteral("inflow")); }},
                                      page),
                      1);
    totals->addWidget(new SummaryCard({.label = tr("Total Outflow"),
                                       .amount = report.totalOutflow,
                                       .color = red,
                                       .icon = QStringLiteral("arrow_upward"),
                                       .onTap = [this] { _openTimeline(QStringLiteral("outflow")); }},
                                      page),
                      1);
    column->addLayout(totals);
    // isPositive picks green with trending_up, or red with trending_down.
    const bool positive = report.isPositive();
    // The net card opens the timeline with no type.
    column->addWidget(new SummaryCard({.label = tr("Net Cash Flow"),
                                       .amount = report.netCashFlow,
                                       .color = positive ? green : red,
                                       .icon = positive ? QStringLiteral("trending_up") : QStringLiteral("trending_down"),
                                       .large = true,
                                       .onTap = [this] { _openTimeline(std::nullopt); }},
                                      page));

    // Each section's lines come from the figures' sub-totals with their counts. Tapping a section
    // opens the timeline filtered by "inflow" or "outflow".
    column->addWidget(new FlowSection(tr("Cash Inflows"), QStringLiteral("arrow_downward"), green,
                                      {{tr("Sales"), report.sales.total, report.sales.count},
                                       {tr("Customer Payments"), report.customerPayments.total,
                                        report.customerPayments.count}},
                                      [this] { _openTimeline(QStringLiteral("inflow")); }, page));
    column->addWidget(new FlowSection(tr("Cash Outflows"), QStringLiteral("arrow_upward"), red,
                                      {{tr("Expenses"), report.expenses.total, report.expenses.count},
                                       {tr("Purchases"), report.purchases.total, report.purchases.count}},
                                      [this] { _openTimeline(QStringLiteral("outflow")); }, page));
    column->addStretch(1);
    return page;
}

// Pushes the timeline route with the shown days and the type when one is given; with nullopt the
// query holds only startDate and endDate.
void CashflowReportScreen::_openTimeline(const std::optional<QString> &type)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("startDate"), report_parts::isoDay(m_start.date()));
    query.addQueryItem(QStringLiteral("endDate"), report_parts::isoDay(m_end.date()));
    if (type)
        query.addQueryItem(QStringLiteral("type"), *type);
    // Without a router above this widget, the tap does nothing.
    if (AppRouter *router = AppRouter::of(this))
        router->push(QStringLiteral("/more/reports/cashflow-timeline?") + query.toString(QUrl::FullyEncoded));
}

// Names the visible page: "report" whenever neither the spinner nor the empty label is current.
QString CashflowReportScreen::shownView() const
{
    if (m_stack->currentWidget() == m_progress)
        return QStringLiteral("progress");
    return m_stack->currentWidget() == m_empty ? QStringLiteral("empty") : QStringLiteral("report");
}

QString CashflowReportScreen::rangeText() const
{
    return rangeTextOf(m_start, m_end);
}

// Searches the scroll area's widgets for a card with this label and returns the first match, or
// nullptr when no card matches.
SummaryCard *CashflowReportScreen::summaryCard(const QString &label) const
{
    for (SummaryCard *card : m_scroll->findChildren<SummaryCard *>()) {
        if (card->label() == label)
            return card;
    }
    return nullptr;
}

FlowSection *CashflowReportScreen::section(const QString &title) const
{
    for (FlowSection *section : m_scroll->findChildren<FlowSection *>()) {
        if (section->title() == title)
            return section;
    }
    return nullptr;
}
