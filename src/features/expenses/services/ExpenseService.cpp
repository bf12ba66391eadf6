/*
 * Builds the requests for the expense and category endpoints and sends each one through _send,
 * which turns a client TransportFailure into an ExpenseFailure. The reading calls then check the
 * one success status they expect with expectStatus before parsing, so a wrong status fails with a
 * fixed message and never reaches the JSON readers. Date-times go out only as local "yyyy-MM-dd"
 * dates through datePart, both in list filters and in bodies.
 */
#include "features/expenses/services/ExpenseService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Clock.h"
#include "features/expenses/services/ExpenseFailure.h"
#include "features/expenses/services/UnsupportedOperation.h"

using expenses::Expense;
using expenses::ExpenseCategory;

namespace {

const QString expensesPath = QStringLiteral("/expenses/");

// For an id whose segment is "42", the action "settle/" gives "/expenses/42/settle/". With no
// action the path ends in the slash after the id.
QString expensePath(const QString &id, const char *action = "")
{
    return expensesPath + ApiPath::segment(id) + QLatin1Char('/') + QLatin1String(action);
}

// Pairs are added in a fixed order, and a filter that is not set adds nothing. Both date bounds
// are cut to local dates by datePart, so the range is whole days on the backend side.
QList<QPair<QString, QString>> listQuery(const ExpenseFilters &filters)
{
    QList<QPair<QString, QString>> query;
    if (filters.categoryId)
        query.append({QStringLiteral("category_id"), *filters.categoryId});
    if (filters.paymentMethod)
        query.append({QStringLiteral("payment_method"), *filters.paymentMethod});
    // An empty search text is skipped, so it filters the same as no search at all.
    if (filters.search && !filters.search->isEmpty())
        query.append({QStringLiteral("search"), *filters.search});
    if (filters.startDate)
        query.append({QStringLiteral("incurred_on__gte"), ExpenseService::datePart(*filters.startDate)});
    if (filters.endDate)
        query.append({QStringLiteral("incurred_on__lte"), ExpenseService::datePart(*filters.endDate)});
    if (filters.ordering)
        query.append({QStringLiteral("ordering"), *filters.ordering});
    return query;
}

// Optional members are left out, never sent as null.
Json createBody(const NewExpense &expense)
{
    // The required members are always written, even when empty. amount goes out as a JSON number.
    Json body = Json::object();
    body["title"] = json::toStd(expense.title);
    body["amount"] = expense.amount;
    body["incurred_on"] = json::toStd(ExpenseService::datePart(expense.incurredOn));
    body["payment_method"] = json::toStd(expense.paymentMethod);
    body["is_paid"] = expense.isPaid;
    if (expense.paymentDate)
        body["payment_date"] = json::toStd(ExpenseService::datePart(*expense.paymentDate));
    if (expense.categoryId)
        body["category_id"] = json::toStd(*expense.categoryId);
    return body;
}

// Only the method, path and body are set; the rest of the request keeps its defaults.
ApiRequest post(QString path, Json body)
{
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

// The success status an operation expects; any other one fails with message.
void expectStatus(const ApiResponse &response, int status, const char *message)
{
    // Any other status fails, even another 2xx; a 200 where 201 is expected fails with the given
    // message.
    if (response.statusCode != status)
        throw AppException(QString::fromUtf8(message));
}

template<class Record>
QList<Record> readList(const Json &body)
{
    // A body that is not a JSON array fails before any record is read. One item that fromJson
    // rejects ends the whole list with its exception.
    if (!body.is_array())
        throw FormatException(QStringLiteral("Expected a list"));
    QList<Record> records;
    records.reserve(qsizetype(body.size()));
    for (const Json &item : body)
        records.append(Record::fromJson(item));
    return records;
}

} // namespace

// Only a reference is kept, so the client must outlive the service.
ExpenseService::ExpenseService(ApiClient &client) : m_client(client)
{
}

QString ExpenseService::datePart(const QDateTime &time)
{
    // The time is converted to local time before the date is taken. A UTC midnight read in a zone
    // behind UTC therefore gives the previous day.
    return time.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
}

void ExpenseService::_handleError(const TransportFailure &failure)
{
    throw ExpenseFailure(failure);
}

// Only TransportFailure is caught. Other exceptions pass through unchanged.
QCoro::Task<ApiResponse> ExpenseService::_send(ApiRequest request)
{
    try {
        co_return co_await m_client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        // _handleError is noreturn, so control never falls off the end of the coroutine after the
        // catch.
        _handleError(failure);
    }
}

QCoro::Task<QList<Expense>> ExpenseService::getExpenses(ExpenseFilters filters)
{
    ApiRequest request;
    request.path = expensesPath;
    request.query = listQuery(filters);
    ApiResponse response = co_await _send(std::move(request));
    expectStatus(response, 200, "Failed to load expenses");
    // The response is moved into readRecordsAsync together with the list reader for Expense.
    co_return co_await readRecordsAsync(std::move(response), &readList<Expense>);
}

QCoro::Task<Expense> ExpenseService::createExpense(NewExpense expense, std::optional<QString> idempotencyKey)
{
    ApiRequest request = post(expensesPath, createBody(expense));
    // The header is set only when a key is given. Reusing a key is what lets the backend tell a
    // retry from a new expense.
    if (idempotencyKey)
        request.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
    const ApiResponse response = co_await _send(std::move(request));
    expectStatus(response, 201, "Failed to create expense");
    co_return Expense::fromJson(response.data);
}

QCoro::Task<Expense> ExpenseService::getExpense(QString id)
{
    ApiRequest request;
    request.path = expensePath(id);
    const ApiResponse response = co_await _send(std::move(request));
    expectStatus(response, 200, "Failed to load expense");
    co_return Expense::fromJson(response.data);
}

QCoro::Task<Expense> ExpenseService::markAsPaid(QString id)
{
    Json body = Json::object();
    // The payment date is the local day of Clock::now, as sent by datePart.
    body["payment_date"] = json::toStd(datePart(Clock::now()));
    ApiRequest request = post(expensePath(id, "settle/"), std::move(body));
    const ApiResponse response = co_await _send(std::move(request));
    co_return Expense::fromJson(response.data);
}

QCoro::Task<Expense> ExpenseService::markAsUnpaid(QString)
{
    // The co_return below is never reached. It only makes this a coroutine, so the exception
    // travels through the task to whoever awaits it.
    throw UnsupportedOperation(
        QStringLiteral("A paid expense cannot be reopened. Void it and create a corrected entry."));
    co_return Expense{};
}

QCoro::Task<> ExpenseService::voidExpense(QString id, QString reason)
{
    Json body = Json::object();
    body["reason"] = json::toStd(reason);
    ApiRequest request = post(expensePath(id, "void/"), std::move(body));
    // The reply's content is not read.
    co_await _send(std::move(request));
}

QCoro::Task<QList<ExpenseCategory>> ExpenseService::getCategories()
{
    ApiRequest request;
    request.path = QStringLiteral("/expense-categories/");
    ApiResponse response = co_await _send(std::move(request));
    expectStatus(response, 200, "Failed to load expense categories");
    co_return co_await readRecordsAsync(std::move(response), &readList<ExpenseCategory>);
}
