#pragma once

#include "features/reports/models/ExpensesBreakdown.h"

#include <QCoroTask>
#include <QDate>
#include <QWidget>

#include <exception>
#include <optional>

class AppBar;
class ErrorView;
class LazyListView;
class ProviderContainer;
class PullToRefresh;
class QStackedWidget;

// The expenses of a range, optionally of one category, with their total and
// the amount per category. Reads "/expenses/" itself and keeps nothing after
// it closes: every opening, pull and retry loads again.
class ExpensesBreakdownScreen : public QWidget
{
    Q_OBJECT
public:
    ExpensesBreakdownScreen(ProviderContainer &container, std::optional<QString> startDate,
                            std::optional<QString> endDate, std::optional<QString> category,
                            QWidget *parent = nullptr);

    AppBar *appBar() const { return m_appBar; }
    QWidget *shownView() const;
    QWidget *progressView() const { return m_progress; }
    ErrorView *errorView() const { return m_errorView; }
    LazyListView *list() const { return m_list; }
    const ExpensesBreakdown &breakdown() const { return m_breakdown; }
    bool isLoading() const { return m_isLoading; }

    // Shows the rows of the list that the item index holds, for tests: "summary",
    // "categoriesHeader", "category", "expensesHeader", "expense" or "empty".
    QString kindAt(int index) const;

private:
    enum class Item { Summary, CategoriesHeader, Category, ExpensesHeader, Expense, Empty };
    struct Range
    {
        QDate start;
        QDate end;
    };

    QCoro::Task<> _load();
    Range _range() const;
    void _render();
    bool _showsCategories() const;
    int _itemCount() const;
    std::pair<Item, int> _itemAt(int index) const;
    QWidget *_createItem(int kind, QWidget *parent);
    void _bindItem(QWidget *cell, int index);

    ProviderContainer &m_container;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
    std::optional<QString> m_category;

    bool m_isLoading = false;
    std::exception_ptr m_error; // the last load's failure, if any
    ExpensesBreakdown m_breakdown;
    Range m_shownRange;
    quint64 m_generation = 0;

    AppBar *m_appBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_progress = nullptr;
    ErrorView *m_errorView = nullptr;
    LazyListView *m_list = nullptr;
};
