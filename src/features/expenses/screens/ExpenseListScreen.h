#pragma once

#include "features/expenses/models/Expense.h"

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class ExpenseCategoriesNotifier;
class ExpenseListNotifier;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;
class CustomButton;
class ErrorView;

// The expense book at "/more/expenses": a search field, a panel of filters
// (category, payment method, date range) and the list of
// expenseListProvider, with pull to refresh, settling from a row, and the
// floating "Add Expense".
class ExpenseListScreen : public QWidget
{
    Q_OBJECT
public:
    explicit ExpenseListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QToolButton *filterToggle() const { return m_filterToggle; }
    QWidget *filterPanel() const { return m_filterPanel; }
    QComboBox *categoryDropdown() const { return m_categoryDropdown; }
    QComboBox *paymentMethodDropdown() const { return m_methodDropdown; }
    CustomButton *dateRangeButton() const { return m_dateRangeButton; }
    QToolButton *clearDatesButton() const { return m_clearDates; }
    CustomButton *clearAllButton() const { return m_clearAll; }
    LazyListView *list() const { return m_list; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    CustomButton *addButton() const { return m_addButton; }
    // The view the list area shows: "loading", "error", "empty" or "rows".
    QString listView() const;
    ErrorView *errorView() const { return m_errorView; }

    // The label of the date-range button for a range ("Select Date Range"
    // while an end is missing, else "MMM d - MMM d").
    static QString dateRangeLabel(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);

private:
    QWidget *_buildAppBar();
    QWidget *_buildSearch();
    QWidget *_buildFilterPanel();
    QWidget *_buildListArea();
    void _onSearchChanged(const QString &text);
    QCoro::Task<> _checkSearch(QString text);
    QCoro::Task<> _applyFilters();
    void _clearFilters();
    QCoro::Task<> _selectDateRange();
    void _clearDates();
    void _toggleFilters();
    void _refreshAll();
    QCoro::Task<> _markAsPaid(expenses::Expense expense);
    QCoro::Task<> _markAsUnpaid(expenses::Expense expense);
    void _open(const expenses::Expense &expense);
    void _showList();
    void _showCategories();
    void _showDateRange();

    ProviderContainer &m_container;
    ExpenseListNotifier &m_expenses;
    ExpenseCategoriesNotifier &m_categories;

    std::optional<QString> m_categoryId;
    std::optional<QString> m_paymentMethod;
    std::optional<QDateTime> m_startDate;
    std::optional<QDateTime> m_endDate;
    bool m_showFilters = false;

    QLineEdit *m_search = nullptr;
    QAction *m_clearSearch = nullptr;
    QToolButton *m_filterToggle = nullptr;
    QWidget *m_filterPanel = nullptr;
    QStackedWidget *m_categoryField = nullptr;
    QComboBox *m_categoryDropdown = nullptr;
    QComboBox *m_methodDropdown = nullptr;
    CustomButton *m_dateRangeButton = nullptr;
    QToolButton *m_clearDates = nullptr;
    CustomButton *m_clearAll = nullptr;
    QStackedWidget *m_listArea = nullptr;
    ErrorView *m_errorView = nullptr;
    LazyListView *m_list = nullptr;
    PullToRefresh *m_pull = nullptr;
    CustomButton *m_addButton = nullptr;
    bool m_fillingControls = false;
};
