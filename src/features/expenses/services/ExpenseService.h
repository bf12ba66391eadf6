#pragma once

#include "core/services/ApiRequest.h"
#include "features/expenses/models/Expense.h"
#include "features/expenses/models/ExpenseCategory.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// The filters of an expense list request; each is sent only when given.
struct ExpenseFilters
{
    std::optional<QString> categoryId = std::nullopt;
    std::optional<QString> paymentMethod = std::nullopt;
    std::optional<QString> search = std::nullopt; // an empty text is not sent
    std::optional<QDateTime> startDate = std::nullopt;
    std::optional<QDateTime> endDate = std::nullopt;
    std::optional<QString> ordering = std::nullopt; // "-incurred_on": newest first

    bool operator==(const ExpenseFilters &) const = default;
};

// What the add form sends. Only the date parts of the two dates go out.
struct NewExpense
{
    QString title;
    double amount = 0.0;
    QDateTime incurredOn;
    QString paymentMethod;
    bool isPaid = false;
    std::optional<QDateTime> paymentDate = std::nullopt;
    std::optional<QString> categoryId = std::nullopt;
};

// The backend's "/expenses/" and "/expense-categories/" over the shared
// client, which it alone holds. A failure of the client becomes an
// ExpenseFailure; an unexpected success status a plain failure ("Failed to
// load expenses"); a reply of another shape a FormatException.
class ExpenseService
{
public:
    explicit ExpenseService(ApiClient &client);

    QCoro::Task<QList<expenses::Expense>> getExpenses(ExpenseFilters filters = {});
    // idempotencyKey: sent as "Idempotency-Key", so a retry is applied once.
    QCoro::Task<expenses::Expense> createExpense(NewExpense expense,
                                                 std::optional<QString> idempotencyKey = std::nullopt);
    QCoro::Task<expenses::Expense> getExpense(QString id);
    // Settles an unpaid expense, paid today.
    QCoro::Task<expenses::Expense> markAsPaid(QString id);
    // Always refused (UnsupportedOperation) without a request.
    QCoro::Task<expenses::Expense> markAsUnpaid(QString id);
    QCoro::Task<> voidExpense(QString id, QString reason);
    QCoro::Task<QList<expenses::ExpenseCategory>> getCategories();

    // The local calendar date of a date-time as "yyyy-MM-dd".
    static QString datePart(const QDateTime &time);

private:
    QCoro::Task<ApiResponse> _send(ApiRequest request);
    [[noreturn]] static void _handleError(const TransportFailure &failure);

    ApiClient &m_client;
};
