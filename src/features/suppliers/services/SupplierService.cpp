/*
 * Wraps the backend's supplier endpoints as coroutines over the shared ApiClient. Each method
 * builds an ApiRequest with the local helpers, awaits m_client.send and turns the reply into
 * SupplierModel values; the two list calls parse through readList. Every method catches any
 * exception, logs it with logFailure while that exception is still current, then rethrows it
 * unchanged, so callers get the exact failure raised by the client or the parser.
 */
#include "features/suppliers/services/SupplierService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Exceptions.h"

#include <QDebug>

namespace {

// Call inside a catch block: names the failure being handled.
void logFailure(const char *operation)
{
    // std::current_exception only yields the exception being handled inside a handler, which is
    // why this must be called from within the catch block.
    qDebug().noquote() << QStringLiteral("SupplierService.%1 error: %2")
                              .arg(QLatin1String(operation), errorText(std::current_exception()));
}

// The action goes after the id's trailing slash: id "42" gives "/suppliers/42/", and action
// "toggle_status/" gives "/suppliers/42/toggle_status/"; the id is passed through ApiPath::segment
// rather than joined raw.
QString supplierPath(const QString &id, const char *action = "")
{
    return QStringLiteral("/suppliers/") + ApiPath::segment(id) + QLatin1Char('/') + QLatin1String(action);
}

ApiRequest request(const char *method, QString path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = QString::fromLatin1(method);
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

// A false flag is still sent, as "is_active=false", and only nullopt leaves it out; a missing
// search and an empty search are both left out.
ApiRequest listRequest(const std::optional<bool> &isActive, const std::optional<QString> &search)
{
    ApiRequest list = request("GET", QStringLiteral("/suppliers/"));
    if (isActive)
        list.query.append({QStringLiteral("is_active"), *isActive ? QStringLiteral("true") : QStringLiteral("false")});
    if (search && !search->isEmpty())
        list.query.append({QStringLiteral("search"), *search});
    return list;
}

// "results" of a page object, or a bare array; any other reply is an empty list.
QList<SupplierModel> readList(const Json &body)
{
    const Json &results = json::member(body, "results");
    // A null "results" counts as absent, so {"count": 0} gives an empty list; {"results": {}} is
    // present but not an array and reaches the FormatException below, while a bare top-level array
    // is read directly.
    const Json *items = !results.is_null() ? &results : body.is_array() ? &body : nullptr;
    QList<SupplierModel> suppliers;
    if (!items)
        return suppliers;
    if (!items->is_array())
        throw FormatException(QStringLiteral("Expected a list under \"results\""));
    suppliers.reserve(qsizetype(items->size()));
    for (const Json &item : *items)
        suppliers.append(SupplierModel::fromJson(item));
    return suppliers;
}

} // namespace

SupplierService::SupplierService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<SupplierModel>> SupplierService::getSuppliers(std::optional<bool> isActive,
                                                               std::optional<QString> search)
{
    try {
        // The response is moved into readRecordsAsync, with readList passed as the parser for its
        // body.
        ApiResponse response = co_await m_client.send(listRequest(isActive, search));
        co_return co_await readRecordsAsync(std::move(response), &readList);
    } catch (...) {
        logFailure("getSuppliers");
        throw;
    }
}

QCoro::Task<SupplierModel> SupplierService::createSupplier(Json data, std::optional<QString> idempotencyKey)
{
    try {
        ApiRequest create = request("POST", QStringLiteral("/suppliers/"), std::move(data));
        // Without a key no header is set at all; a given key is sent as its UTF-8 bytes.
        if (idempotencyKey)
            create.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
        const ApiResponse response = co_await m_client.send(std::move(create));
        co_return SupplierModel::fromJson(response.data);
    } catch (...) {
        logFailure("createSupplier");
        throw;
    }
}

QCoro::Task<SupplierModel> SupplierService::updateSupplier(QString id, Json data)
{
    try {
        const ApiResponse response = co_await m_client.send(request("PUT", supplierPath(id), std::move(data)));
        co_return SupplierModel::fromJson(response.data);
    } catch (...) {
        logFailure("updateSupplier");
        throw;
    }
}

QCoro::Task<> SupplierService::deleteSupplier(QString id)
{
    try {
        // The reply body is discarded; only a failure thrown by send matters here.
        co_await m_client.send(request("DELETE", supplierPath(id)));
    } catch (...) {
        logFailure("deleteSupplier");
        throw;
    }
}

QCoro::Task<SupplierModel> SupplierService::toggleSupplierStatus(QString id)
{
    try {
        const ApiResponse response = co_await m_client.send(request("POST", supplierPath(id, "toggle_status/")));
        co_return SupplierModel::fromJson(response.data);
    } catch (...) {
        logFailure("toggleSupplierStatus");
        throw;
    }
}

QCoro::Task<QList<SupplierModel>> SupplierService::getSuppliersWithBalance()
{
    try {
        ApiResponse response = co_await m_client.send(request("GET", QStringLiteral("/suppliers/with_balance/")));
        co_return co_await readRecordsAsync(std::move(response), &readList);
    } catch (...) {
        logFailure("getSuppliersWithBalance");
        throw;
    }
}
