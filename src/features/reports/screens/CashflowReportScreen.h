#pragma once

#include "features/reports/models/CashflowReportFigures.h"

#include <QCoroTask>
#include <QDateTime>
#include <QWidget>

#include <optional>

class AppBar;
class ProviderContainer;
class PullToRefresh;
class QScrollArea;
class QStackedWidget;

namespace cashflow_detail {
class FlowSection;
class SummaryCard;
} // namespace cashflow_detail

// Money in and out over a range: the totals, the net and the lines of each
// side. Fetches "/reports/cashflow/" itself, apart from the cached report
// values; every load shows the progress indicator, and only the latest load
// lands. Its figures open the timeline of their range.
class CashflowReportScreen : public QWidget
{
    Q_OBJECT
public:
    explicit CashflowReportScreen(ProviderContainer &container, QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    QDateTime start() const { return m_start; }
    QDateTime end() const { return m_end; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<CashflowReportFigures> &report() const { return m_report; }
    // "progress", "empty" or "report".
    QString shownView() const;
    QString rangeText() const;
    cashflow_detail::SummaryCard *summaryCard(const QString &label) const;
    cashflow_detail::FlowSection *section(const QString &title) const;

    // Runs the date-range action as the app bar's icon does.
    QCoro::Task<> pickRange();
    QCoro::Task<> refresh();

private:
    struct Range
    {
        QDateTime start;
        QDateTime end;
    };

    QCoro::Task<> _load();
    void _render();
    QWidget *_buildReport(const CashflowReportFigures &report);
    void _openTimeline(const std::optional<QString> &type);

    ProviderContainer &m_container;
    QDateTime m_start;
    QDateTime m_end;
    bool m_isLoading = false;
    std::optional<CashflowReportFigures> m_report;
    Range m_reportRange; // the range of the report shown
    quint64 m_generation = 0;

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll = nullptr;
};
