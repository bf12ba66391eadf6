#pragma once

#include "core/widgets/PullToRefresh.h"
#include "features/reports/models/ProfitBreakdownModel.h"
#include "features/reports/screens/BreakdownPeriod.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class ProviderContainer;
class ReportValueBody;

// How a period's gross profit follows from its sales and their cost
// ("/more/reports/profit-breakdown"), with the revenue, cost and profit of
// each sale.
class ProfitBreakdownScreen : public QWidget
{
    Q_OBJECT
public:
    ProfitBreakdownScreen(QString period, std::optional<QString> startDate, std::optional<QString> endDate,
                          ProviderContainer &container, QWidget *parent = nullptr);

    const BreakdownPeriod &range() const { return m_range; }
    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }
    // While the figures are shown: the scrolling view (a lazy list when there are sales).
    QAbstractScrollArea *view() const { return m_view; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

private:
    void _render();
    QWidget *_buildContent(const reports::ProfitBreakdownModel &report);
    void _invalidate();

    ProviderContainer &m_container;
    BreakdownPeriod m_range;
    report_parts::ReportWatch m_watch;
    AppBar *m_appBar = nullptr;
    ReportValueBody *m_body = nullptr;
    QPointer<QAbstractScrollArea> m_view;
    QPointer<PullToRefresh> m_pull;
};
