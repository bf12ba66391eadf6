/*
 * Wraps the backend's order endpoints: listing orders with an optional status filter, fetching one
 * order and placing a new one. Each method builds an ApiRequest, awaits the shared ApiClient and
 * turns the reply into ShopOrderModel records. Every failure passes through one catch-all that
 * logs it and rethrows it unchanged. The file-local helpers read a list from either reply shape
 * and build the placement body.
 */
#include "features/orders/services/OrdersService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Exceptions.h"
#include "features/orders/models/OrderFields.h"

#include <QDebug>

namespace {

const QString ordersPath = QStringLiteral("/orders/");

// Call inside a catch block: names the failure being handled.
void logFailure(const char *operation)
{
    // errorText reads std::current_exception(), so outside a catch block there is no failure for
    // it to name.
    qDebug().noquote() << QStringLiteral("OrdersService.%1 error: %2")
                              .arg(QLatin1String(operation), errorText(std::current_exception()));
}

// "results" of a page object when present, else a bare array; any other
// reply is an empty list.
QList<ShopOrderModel> readList(const Json &body)
{
    const Json &results = json::member(body, "results");
    // "results" is tried first. For example, {"results": [..]} reads the array under it, a bare
    // [..] reads itself, and {"detail": "x"} reads nothing and gives an empty list.
    const Json *items = !results.is_null() ? &results : body.is_array() ? &body : nullptr;
    QList<ShopOrderModel> orders;
    if (!items)
        return orders;
    // A "results" that is present but not an array, such as a string, is a format error rather
    // than an empty list.
    if (!items->is_array())
        throw FormatException(QStringLiteral("Expected a list under \"results\""));
    orders.reserve(qsizetype(items->size()));
    for (const Json &item : *items)
        orders.append(ShopOrderModel::fromJson(item));
    return orders;
}

Json orderBody(const OrderRequest &order)
{
    // Lines keep the cart's order, and each one is written by its own toJson.
    Json lines = Json::array();
    for (const orders::CartItem &item : order.items)
        lines.push_back(item.toJson());
    Json body = Json::object();
    body["items"] = std::move(lines);
    body["notes"] = json::toStd(order.notes.value_or(QString()));
    body["contact_name"] = json::toStd(order.contactName.value_or(QString()));
    body["contact_phone"] = json::toStd(order.contactPhone.value_or(QString()));
    body["delivery_address"] = json::toStd(order.deliveryAddress.value_or(QString()));
    return body;
}

} // namespace

OrdersService::OrdersService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<ShopOrderModel>> OrdersService::getOrders(std::optional<QString> status)
{
    try {
        ApiRequest request;
        request.path = ordersPath;
        if (status)
            request.query.append({QStringLiteral("status"), *status});
        // The request is moved into send, so it must be fully built before this await.
        ApiResponse response = co_await m_client.send(std::move(request));
        // The reply is handed to readRecordsAsync together with readList, which decides how the
        // list is taken out of the body.
        co_return co_await readRecordsAsync(std::move(response), &readList);
    } catch (...) {
        logFailure("getOrders");
        throw;
    }
}

QCoro::Task<ShopOrderModel> OrdersService::getOrder(QString id)
{
    try {
        ApiRequest request;
        // The id goes through ApiPath::segment before it is joined into the path. The trailing
        // slash matches the list path "/orders/".
        request.path = ordersPath + ApiPath::segment(id) + QLatin1Char('/');
        const ApiResponse response = co_await m_client.send(std::move(request));
        co_return ShopOrderModel::fromJson(response.data);
    } catch (...) {
        logFailure("getOrder");
        throw;
    }
}

QCoro::Task<ShopOrderModel> OrdersService::placeOrder(OrderRequest order)
{
    try {
        ApiRequest request;
        request.method = QStringLiteral("POST");
        request.path = ordersPath;
        request.body = orderBody(order);
        // The header is sent only when a key is given. Without one, a retried request carries
        // nothing that ties it to the first attempt.
        if (order.idempotencyKey)
            request.setHeader("Idempotency-Key", order.idempotencyKey->toUtf8());
        const ApiResponse response = co_await m_client.send(std::move(request));
        co_return ShopOrderModel::fromJson(response.data);
    } catch (...) {
        logFailure("placeOrder");
        throw;
    }
}
