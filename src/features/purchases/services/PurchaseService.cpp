/*
 * Builds the requests for the backend's purchase endpoints and sends them through the shared
 * ApiClient. Every write is a POST built by write(), which carries the options' offline-queue flag
 * and, only when a key is set, an "Idempotency-Key" header. Per-purchase actions go to
 * "/purchases/" + ApiPath::segment(id) + "/" + action. List replies go through readPage, and each
 * other write's reply through PurchaseModel::fromJson. Each public method catches any failure,
 * logs it through logFailure inside the catch, and rethrows it unchanged.
 */
#include "features/purchases/services/PurchaseService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Exceptions.h"

#include <QDebug>

namespace {

using Query = QList<QPair<QString, QString>>;

// Call inside a catch block: names the failure being handled.
void logFailure(const char *operation)
{
    // std::current_exception is only meaningful inside a catch block, which is why callers must
    // invoke this from one.
    qDebug().noquote() << QStringLiteral("PurchaseService.%1 error: %2")
                              .arg(QLatin1String(operation), errorText(std::current_exception()));
}

QString purchasePath(const QString &id, const char *action)
{
    // The action strings carry their own trailing slash, so "void/" yields "/purchases/" + segment
    // + "/void/".
    return QStringLiteral("/purchases/") + ApiPath::segment(id) + QLatin1Char('/') + QLatin1String(action);
}

ApiRequest write(QString path, Json body, const PurchaseRequestOptions &options = {})
{
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = std::move(path);
    request.body = std::move(body);
    request.skipOfflineQueue = options.skipOfflineQueue;
    // With no key the request has no such header at all.
    if (options.idempotencyKey)
        request.setHeader("Idempotency-Key", options.idempotencyKey->toUtf8());
    return request;
}

ApiRequest listRequest(int page, const std::optional<QString> &paymentStatus, const std::optional<QString> &search)
{
    ApiRequest request;
    request.path = QStringLiteral("/purchases/");
    // page_size is always PurchaseService::pageSize (20), whatever the caller wants.
    request.query = Query{{QStringLiteral("page"), QString::number(page)},
                          {QStringLiteral("page_size"), QString::number(PurchaseService::pageSize)}};
    // A status is sent whenever it is given, even when it is empty; a search is dropped when
    // empty.
    if (paymentStatus)
        request.query.append({QStringLiteral("payment_status"), *paymentStatus});
    if (search && !search->isEmpty())
        request.query.append({QStringLiteral("search"), *search});
    return request;
}

// "results" of a page object, or a bare array; any other reply is an empty page.
QList<PurchaseModel> readPage(const Json &body)
{
    const Json &results = json::member(body, "results");
    // A non-null "results" wins over a bare array. A reply with neither, such as {"count":0},
    // gives an empty page.
    const Json *items = !results.is_null() ? &results : body.is_array() ? &body : nullptr;
    QList<PurchaseModel> purchases;
    if (!items)
        return purchases;
    // "results" that is present but not an array, such as {"results":{}}, throws rather than
    // reading as empty.
    if (!items->is_array())
        throw FormatException(QStringLiteral("Expected a list under \"results\""));
    purchases.reserve(qsizetype(items->size()));
    for (const Json &item : *items)
        purchases.append(PurchaseModel::fromJson(item));
    return purchases;
}

Json receiveBody(Json items, const QString &notes)
{
    Json body = Json::object();
    body["items"] = std::move(items);
    // An empty note sends no "notes" key at all.
    if (!notes.isEmpty())
        body["notes"] = json::toStd(notes);
    return body;
}

Json paymentBody(const QString &paymentMethod, double amount)
{
    Json body = Json::object();
    // The amount goes out as a JSON number, as given.
    body["amount"] = amount;
    body["payment_method"] = json::toStd(paymentMethod);
    return body;
}

Json voidBody(const QString &reason)
{
    Json body = Json::object();
    body["void_reason"] = json::toStd(reason);
    return body;
}

} // namespace

PurchaseService::PurchaseService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<PurchaseModel>> PurchaseService::getPurchases(int page, std::optional<QString> paymentStatus,
                                                               std::optional<QString> search)
{
    try {
        ApiResponse response = co_await m_client.send(listRequest(page, paymentStatus, search));
        // The page is parsed through readRecordsAsync, with readPage as the reader.
        co_return co_await readRecordsAsync(std::move(response), &readPage);
    } catch (...) {
        logFailure("getPurchases");
        throw;
    }
}

QCoro::Task<PurchaseModel> PurchaseService::createPurchase(Json body, PurchaseRequestOptions options)
{
    try {
        const ApiResponse response =
            co_await m_client.send(write(QStringLiteral("/purchases/"), std::move(body), options));
        co_return PurchaseModel::fromJson(response.data);
    } catch (...) {
        logFailure("createPurchase");
        throw;
    }
}

QCoro::Task<PurchaseModel> PurchaseService::receivePurchase(QString id, Json items, QString notes,
                                                            PurchaseRequestOptions options)
{
    try {
        const ApiResponse response = co_await m_client.send(
            write(purchasePath(id, "receive/"), receiveBody(std::move(items), notes), options));
        co_return PurchaseModel::fromJson(response.data);
    } catch (...) {
        logFailure("receivePurchase");
        throw;
    }
}

QCoro::Task<PurchaseModel> PurchaseService::recordPayment(QString id, QString paymentMethod, double amount,
                                                          PurchaseRequestOptions options)
{
    try {
        const ApiResponse response = co_await m_client.send(
            write(purchasePath(id, "record-payment/"), paymentBody(paymentMethod, amount), options));
        co_return PurchaseModel::fromJson(response.data);
    } catch (...) {
        logFailure("recordPayment");
        throw;
    }
}

QCoro::Task<> PurchaseService::voidPurchase(QString id, QString reason, PurchaseRequestOptions options)
{
    try {
        // The reply is awaited only for its failure; its body is not read.
        co_await m_client.send(write(purchasePath(id, "void/"), voidBody(reason), options));
    } catch (...) {
        logFailure("voidPurchase");
        throw;
    }
}
