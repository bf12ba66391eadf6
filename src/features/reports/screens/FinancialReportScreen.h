#pragma once

#include "core/widgets/SwipeTabView.h"
#include "features/reports/models/CashflowReportModel.h"
#include "features/reports/models/ExpenseReportModel.h"
#include "features/reports/models/FinancialReportModel.h"
#include "features/reports/models/ReportFilters.h"
#include "features/reports/screens/ReportScreenParts.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

class AppBar;
class ProviderContainer;
class QTabBar;

// Profit and loss, expenses and cashflow of one range in three tabs
// ("/more/reports/financial"). The range starts as the last 30 days and is
// changed with the range picker; every render watches the three reports.
class FinancialReportScreen : public QWidget
{
    Q_OBJECT
public:
    enum Tab { ProfitLossTab, ExpensesTab, CashflowTab };

    explicit FinancialReportScreen(ProviderContainer &container, QWidget *parent = nullptr);

    ReportFilters _buildFilters() const;
    AppBar *appBar() const { return m_appBar; }
    QTabBar *tabBar() const { return m_tabBar; }
    SwipeTabView *tabs() const { return m_tabs; }
    ReportValueBody *body(Tab tab) const { return m_bodies[tab]; }

private:
    void _render();
    QCoro::Task<> _selectDateRange();
    QWidget *_buildProfitLoss(const reports::FinancialReportModel &report);
    QWidget *_buildExpenses(const reports::ExpenseReportModel &report);
    QWidget *_buildCashflow(const reports::CashflowReportModel &report);
    QWidget *_pullable(Tab tab, QList<report_parts::ReportRow> rows, std::function<void()> invalidate);

    ProviderContainer &m_container;
    QDateTime m_start;
    QDateTime m_end;
    AppBar *m_appBar = nullptr;
    QTabBar *m_tabBar = nullptr;
    SwipeTabView *m_tabs = nullptr;
    ReportValueBody *m_bodies[3] = {};
    report_parts::ReportWatch m_watches[3];
};
