#pragma once

#include "core/widgets/LazyListView.h"
#include "core/widgets/PullToRefresh.h"
#include "features/reports/models/SalesBreakdownModel.h"
#include "features/reports/screens/BreakdownPeriod.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppBar;
class ProviderContainer;
class ReportValueBody;

// The sales of a period one by one ("/more/reports/sales-breakdown"): the
// total and count over a card per sale, each opening that sale's receipt.
class SalesBreakdownScreen : public QWidget
{
    Q_OBJECT
public:
    SalesBreakdownScreen(QString period, std::optional<QString> startDate, std::optional<QString> endDate,
                         ProviderContainer &container, QWidget *parent = nullptr);

    const BreakdownPeriod &range() const { return m_range; }
    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }
    // While sales are shown: the list (summary card first, then a card per sale).
    LazyListView *list() const { return m_list; }
    PullToRefresh *pullToRefresh() const { return m_pull; }

private:
    void _render();
    QWidget *_buildContent(const reports::SalesBreakdownModel &report);
    void _openReceipt(const QString &id);

    ProviderContainer &m_container;
    BreakdownPeriod m_range;
    report_parts::ReportWatch m_watch;
    AppBar *m_appBar = nullptr;
    ReportValueBody *m_body = nullptr;
    QPointer<LazyListView> m_list;
    QPointer<PullToRefresh> m_pull;
};
