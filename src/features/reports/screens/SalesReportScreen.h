#pragma once

#include "core/widgets/PullToRefresh.h"
#include "features/reports/models/ReportFilters.h"
#include "features/reports/models/SalesReportModel.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QCoroTask>
#include <QDate>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class ProviderContainer;
class ReportValueBody;

// The sales report of a period ("/more/reports/sales"): totals and growth,
// the best-selling products and the sales by category. The period chips pick
// a preset or a custom range; the two totals open the breakdowns.
class SalesReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalesReportScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QString period() const { return m_period; }
    ReportFilters _buildFilters() const;

    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }
    // While the report is shown.
    report_parts::PeriodChips *chips() const { return m_chips; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

private:
    void _render();
    QWidget *_buildReport(const reports::SalesReportModel &report);
    QWidget *_buildSummaryCards(const reports::SalesReportModel &report, QWidget *parent);
    QWidget *_buildGrowthCards(const reports::SalesReportModel &report, QWidget *parent);
    QWidget *_buildTopProducts(const reports::SalesReportModel &report, QWidget *parent);
    QWidget *_buildCategories(const reports::SalesReportModel &report, QWidget *parent);
    void _selectPeriod(const QString &period);
    QCoro::Task<> _showDateRangePicker();
    void _showFilterDialog();
    void _navigateToSalesBreakdown();
    void _navigateToProfitBreakdown();
    void _pushBreakdown(const QString &routeName);
    void _invalidate();

    ProviderContainer &m_container;
    QString m_period = QStringLiteral("today");
    std::optional<QDate> m_startDate;
    std::optional<QDate> m_endDate;
    report_parts::ReportWatch m_watch;
    AppBar *m_appBar = nullptr;
    ReportValueBody *m_body = nullptr;
    QPointer<report_parts::PeriodChips> m_chips;
    QPointer<PullToRefresh> m_pull;
};
