#pragma once

#include "features/expenses/models/Expense.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>

class ErrorView;
class ProviderContainer;
class QAbstractButton;
class QStackedWidget;
class QScrollArea;
class ExpenseListNotifier;
template<class T> class AsyncNotifier;

// One expense at "/more/expenses/detail/:id": its amount and status, its
// details, settling it ("Mark Paid") and voiding it with a reason. It watches
// the expenseProvider member of its id and drops it when it closes.
class ExpenseDetailScreen : public QWidget
{
    Q_OBJECT
public:
    ExpenseDetailScreen(QString id, ProviderContainer &container, QWidget *parent = nullptr);
    ~ExpenseDetailScreen() override;

    // What the body shows: "loading", "error" or "expense".
    QString view() const;
    ErrorView *errorView() const { return m_errorView; }
    // The "Mark Paid" or "Mark Unpaid" button of the shown expense.
    QAbstractButton *statusButton() const { return m_statusButton; }
    QAbstractButton *deleteButton() const { return m_deleteButton; }
    QAbstractButton *appBarDeleteButton() const { return m_appBarDelete; }

    // The dialog "Void Expense": the trimmed reason, or nothing when cancelled.
    static QCoro::Task<std::optional<QString>> askVoidReason(QWidget *context);

private:
    void _show();
    void _showExpense(const expenses::Expense &expense);
    QCoro::Task<> _markAsPaid();
    QCoro::Task<> _markAsUnpaid();
    QCoro::Task<> _showDeleteDialog();

    QString m_id;
    ProviderContainer &m_container;
    AsyncNotifier<expenses::Expense> &m_expense;
    ExpenseListNotifier &m_expenses;

    QStackedWidget *m_body = nullptr;
    ErrorView *m_errorView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QAbstractButton *m_statusButton = nullptr;
    QAbstractButton *m_deleteButton = nullptr;
    QAbstractButton *m_appBarDelete = nullptr;
};
