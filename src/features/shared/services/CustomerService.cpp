/*
 * Customer operations over the client. Each one builds an ApiRequest with the local request
 * helper, sends it through _send, and reads the reply data into CustomerModel. _send turns any
 * TransportFailure into a CustomerFailure whose text failureMessage composes from the operation's
 * prefix, and it keeps the original failure as the cause. The three list reads share _list, which
 * differs only by query and prefix and requires a "results" array. Only create and update turn a
 * 400 reply into a validation message.
 */
#include "features/shared/services/CustomerService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/services/ErrorInterceptor.h"
#include "core/utils/Exceptions.h"
#include "features/shared/services/CustomerFailure.h"

namespace {

const QString customersPath = QStringLiteral("/customers/");

QString customerPath(const QString &id, const QString &action = {})
{
    return customersPath + ApiPath::segment(id) + QLatin1Char('/') + action;
}

// Order matters: a kept write wins, then validation, then the prefix. Example: a 400 with a
// readable body to createCustomer gives "Validation error: " plus the body's text form, while the
// same 400 to deleteCustomer gives "Failed to delete customer: " plus the client's message.
QString failureMessage(const TransportFailure &failure, const QString &prefix, bool validationReply)
{
    if (failure.queuedOffline())
        return ErrorInterceptor::keptWriteMessage();
    if (validationReply && failure.statusCode() == 400 && !failure.unreadableReply())
        return QStringLiteral("Validation error: ") + json::textForm(failure.reply()->body);
    return prefix + failure.message();
}

// Unlike readCatalogueList, a bare array or a missing "results" member is a FormatException here,
// not an empty list.
QList<CustomerModel> readList(const Json &body)
{
    const Json &results = json::member(body, "results");
    if (!body.is_object() || !results.is_array())
        throw FormatException(QStringLiteral("Expected a customer list under \"results\""));
    QList<CustomerModel> customers;
    customers.reserve(qsizetype(results.size()));
    for (const Json &item : results)
        customers.append(CustomerModel::fromJson(item));
    return customers;
}

ApiRequest request(const char *method, QString path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = QString::fromLatin1(method);
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

// Runs before anything is sent. A null member and "" both read "Customer name is required", while
// a non-text name such as 5 is a FormatException instead.
void checkName(const Json &data)
{
    const Json &name = json::member(data, "name");
    if (name.is_null())
        throw AppException(QStringLiteral("Customer name is required"));
    if (!name.is_string())
        throw FormatException(QStringLiteral("Expected text for \"name\""));
    if (name.get_ref<const std::string &>().empty())
        throw AppException(QStringLiteral("Customer name is required"));
}

Json creditBody(double amount)
{
    return Json{{"amount", amount}};
}

using Query = QList<QPair<QString, QString>>;

// Built outside the coroutines: GCC 12 rejects QStringLiteral in a braced
// list inside a coroutine.
Query searchQuery(const QString &text)
{
    // A search sends a page size of 20 and no page number.
    return {{QStringLiteral("search"), text}, {QStringLiteral("page_size"), QStringLiteral("20")}};
}

Query creditQuery()
{
    // Selects customers whose current_credit is greater than 0 and that are active.
    return {{QStringLiteral("current_credit__gt"), QStringLiteral("0")}, {QStringLiteral("is_active"), QStringLiteral("true")}};
}

Query pageQuery(const CustomerPageQuery &query)
{
    Query items{{QStringLiteral("page"), QString::number(query.page)},
                {QStringLiteral("page_size"), QString::number(query.pageSize)}};
    // is_active is sent as "true" or "false" only when set; when it is unset, no activity filter
    // is sent.
    if (query.isActive)
        items.append({QStringLiteral("is_active"), *query.isActive ? QStringLiteral("true") : QStringLiteral("false")});
    return items;
}

} // namespace

CustomerService::CustomerService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<ApiResponse> CustomerService::_send(ApiRequest request, QString failurePrefix, bool validationReply)
{
    try {
        co_return co_await m_client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        throw CustomerFailure(failureMessage(failure, failurePrefix, validationReply), failure);
    }
}

QCoro::Task<QList<CustomerModel>> CustomerService::_list(QList<QPair<QString, QString>> query, QString failurePrefix)
{
    ApiRequest get = request("GET", customersPath);
    get.query = std::move(query);
    // validationReply keeps its default false here, so a 400 on a list read still carries the
    // list's prefix.
    ApiResponse response = co_await _send(std::move(get), std::move(failurePrefix));
    co_return co_await readRecordsAsync(std::move(response), &readList);
}

QCoro::Task<QList<CustomerModel>> CustomerService::getCustomers(CustomerPageQuery query)
{
    co_return co_await _list(pageQuery(query), QStringLiteral("Failed to load customers: "));
}

QCoro::Task<QList<CustomerModel>> CustomerService::searchCustomers(QString query)
{
    // An empty text falls back to page 1 of 50 with no activity filter, rather than sending an
    // empty "search".
    if (query.isEmpty())
        co_return co_await getCustomers();
    co_return co_await _list(searchQuery(query), QStringLiteral("Failed to search customers: "));
}

QCoro::Task<QList<CustomerModel>> CustomerService::getCustomersWithCredit()
{
    co_return co_await _list(creditQuery(), QStringLiteral("Failed to load customers with credit: "));
}

QCoro::Task<CustomerModel> CustomerService::getCustomer(QString id)
{
    const ApiResponse response =
        co_await _send(request("GET", customerPath(id)), QStringLiteral("Failed to load customer: "));
    co_return CustomerModel::fromJson(response.data);
}

QCoro::Task<CustomerModel> CustomerService::createCustomer(Json data, std::optional<QString> idempotencyKey)
{
    checkName(data);
    ApiRequest post = request("POST", customersPath, std::move(data));
    if (idempotencyKey)
        post.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
    // Passing true lets a 400 reply read as "Validation error: " plus the body, instead of the
    // create prefix.
    const ApiResponse response = co_await _send(std::move(post), QStringLiteral("Failed to create customer: "), true);
    co_return CustomerModel::fromJson(response.data);
}

QCoro::Task<CustomerModel> CustomerService::updateCustomer(QString id, Json data)
{
    const ApiResponse response = co_await _send(request("PATCH", customerPath(id), std::move(data)),
                                                QStringLiteral("Failed to update customer: "), true);
    co_return CustomerModel::fromJson(response.data);
}

QCoro::Task<> CustomerService::deleteCustomer(QString id)
{
    // The reply is discarded; the delete fails only when the client throws.
    co_await _send(request("DELETE", customerPath(id)), QStringLiteral("Failed to delete customer: "));
}

QCoro::Task<CustomerModel> CustomerService::updateCredit(QString id, double amount, std::optional<QString> idempotencyKey)
{
    // Posts to the customer's "update_credit/" path with the body {"amount": amount}; e.g. a
    // payment of 25 is sent as {"amount": -25}.
    ApiRequest post = request("POST", customerPath(id, QStringLiteral("update_credit/")), creditBody(amount));
    if (idempotencyKey)
        post.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
    const ApiResponse response = co_await _send(std::move(post), QStringLiteral("Failed to update customer credit: "));
    co_return CustomerModel::fromJson(response.data);
}
