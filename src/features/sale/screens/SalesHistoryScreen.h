#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <vector>

class AppBar;
class EmptyView;
class ErrorView;
class FilterChip;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QStackedWidget;
class SaleListNotifier;
class SearchField;

// The shop's past sales ("/sale/history") from the shared sales list: period
// chips and a search by receipt number narrow it, a row opens the sale's
// receipt. A user who is not a manager sees only the sales they made.
class SalesHistoryScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SalesHistoryScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // "all", "today", "week" or "month".
    const QString &filterKey() const { return m_filter; }
    AppBar *appBar() const { return m_appBar; }
    SearchField *searchField() const { return m_search; }
    FilterChip *chip(const QString &key) const;
    LazyListView *list() const { return m_list; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    // The view the list state chose: the spinner, the error, the empty view or the list.
    QWidget *shownView() const;
    ErrorView *errorView() const { return m_error; }
    EmptyView *emptyView() const { return m_empty; }

private:
    QCoro::Task<> _applyFilter();
    QCoro::Task<> _loadSales();
    void _selectFilter(const QString &key);
    void _render();
    void _openReceipt(const QString &saleId);
    void _openReturns();
    void _goHome();
    QWidget *_buildFilters();
    QWidget *_buildBody();

    ProviderContainer &m_container;
    SaleListNotifier &m_sales;
    QString m_filter = QStringLiteral("all");
    AppBar *m_appBar = nullptr;
    SearchField *m_search = nullptr;
    std::vector<std::pair<QString, FilterChip *>> m_chips;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    ErrorView *m_error = nullptr;
    EmptyView *m_empty = nullptr;
    LazyListView *m_list = nullptr;
    PullToRefresh *m_pull = nullptr;
};
