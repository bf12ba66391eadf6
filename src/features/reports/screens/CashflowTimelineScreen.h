#pragma once

#include "features/reports/models/CashflowTimelineFilters.h"
#include "features/reports/models/CashflowTimelineModel.h"
#include "features/reports/screens/ReportScreenParts.h"

#include <QWidget>

#include <optional>

class AppBar;
class LazyListView;
class ProviderContainer;
class ReportValueBody;

// The single money movements of a range: all of them, or only those in or
// only those out. Shows the cached timeline of its key, which follows today's
// date when the route gives no dates.
class CashflowTimelineScreen : public QWidget
{
    Q_OBJECT
public:
    CashflowTimelineScreen(ProviderContainer &container, std::optional<QString> startDate,
                           std::optional<QString> endDate, std::optional<QString> type, QWidget *parent = nullptr);

    // The key of the current day.
    CashflowTimelineFilters key() const;
    AppBar *appBar() const { return m_appBar; }
    ReportValueBody *body() const { return m_body; }
    LazyListView *list() const { return m_list; }
    // What the list shows at an index: "summary", "quickStats", "heading", "item" or "empty".
    QString kindAt(int index) const;

private:
    enum class Item { Summary, QuickStats, Heading, Movement, Empty };

    void _render();
    QWidget *_buildContent(const reports::CashflowTimelineModel &timeline);
    bool _showsAll() const;
    std::pair<Item, int> _itemAt(int index) const;
    QWidget *_createItem(int kind, QWidget *parent);
    void _bindItem(QWidget *cell, int index);

    ProviderContainer &m_container;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
    std::optional<QString> m_type;
    reports::CashflowTimelineModel m_timeline; // the one shown, kept for the rows bound later
    CashflowTimelineFilters m_shownKey;

    AppBar *m_appBar = nullptr;
    ReportValueBody *m_body = nullptr;
    LazyListView *m_list = nullptr;
    report_parts::ReportWatch m_watch;
};
