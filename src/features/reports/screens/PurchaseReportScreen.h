#pragma once

#include "features/reports/models/PurchaseReportData.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <exception>
#include <optional>

class AppBar;
class ErrorView;
class LazyListView;
class ProviderContainer;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace report_parts {
class PeriodChips;
} // namespace report_parts

// The purchases from suppliers of a period (today, this week, this month or
// a picked range) with their grand total. Reads "/purchases/" itself and
// keeps the objects as sent; only the latest load lands.
class PurchaseReportScreen : public QWidget
{
    Q_OBJECT
public:
    struct Range
    {
        QDate start;
        QDate end;
    };

    explicit PurchaseReportScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The range of a period on the day given (weeks start on Monday); a
    // custom period without both dates, or another word, is that day alone.
    static Range rangeOf(const QString &period, const QDate &today, std::optional<QDate> customStart,
                         std::optional<QDate> customEnd);

    QString period() const { return m_period; }
    bool isLoading() const { return m_isLoading; }
    const PurchaseReportData &data() const { return m_data; }
    report_parts::PeriodChips *chips() const { return m_chips; }
    AppBar *appBar() const { return m_appBar; }
    QString totalText() const;
    QString ordersText() const;
    QWidget *shownView() const;
    QWidget *progressView() const { return m_progress; }
    ErrorView *errorView() const { return m_errorView; }
    QWidget *emptyView() const { return m_empty; }
    LazyListView *list() const { return m_list; }

    // Chooses a chip as a tap does.
    QCoro::Task<> selectPeriod(const QString &period);
    QCoro::Task<> load();

private:
    void _renderChips();
    void _render();
    QWidget *_buildTotalCard();

    ProviderContainer &m_container;
    QString m_period = QStringLiteral("today");
    std::optional<QDate> m_customStart;
    std::optional<QDate> m_customEnd;
    bool m_isLoading = false;
    std::exception_ptr m_error; // the last load's failure, if any
    PurchaseReportData m_data;
    quint64 m_generation = 0;

    AppBar *m_appBar = nullptr;
    QVBoxLayout *m_chipSlot = nullptr;
    report_parts::PeriodChips *m_chips = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_orders = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    ErrorView *m_errorView = nullptr;
    QWidget *m_empty = nullptr;
    LazyListView *m_list = nullptr;
};
