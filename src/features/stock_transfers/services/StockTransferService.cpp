/*
 * Sends requests to the "/stock-transfers/" endpoints through ApiClient and reads the replies into
 * StockTransfer and TransferDestination records. Each public method builds an ApiRequest, awaits
 * _send, then reads the reply with the helpers here, which throw FormatException when the reply
 * has the wrong shape. Any exception, whether from sending or from reading, is caught and passed
 * to _handleError. _handleError rethrows it as a StockTransferException whose text comes from
 * messageFor and whose cause is the original failure.
 */
#include "features/stock_transfers/services/StockTransferService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "features/stock_transfers/services/StockTransferException.h"

namespace {

const QString transfersPath = QStringLiteral("/stock-transfers/");

QString transferPath(const QString &id, const char *action = "")
{
    // The id goes through ApiPath::segment; with the action "complete_transfer/", the path is
    // "/stock-transfers/<segment>/complete_transfer/". The default empty action leaves the bare
    // "/stock-transfers/<segment>/" form.
    return transfersPath + ApiPath::segment(id) + QLatin1Char('/') + QLatin1String(action);
}

const Json &replyObject(const Json &body)
{
    // Any reply that is not an object, arrays and null included, throws and carries the received
    // value's text.
    if (!body.is_object())
        throw FormatException(QStringLiteral("Expected a JSON object, got ") + json::textForm(body));
    return body;
}

const Json &replyObject(const ApiResponse &response)
{
    return replyObject(response.data);
}

// The "results" list of a reply object; none (missing or null) is empty.
template<class Record>
QList<Record> readResults(const Json &body)
{
    const Json &results = json::member(replyObject(body), "results");
    if (results.is_null())
        return {};
    // A "results" of any type other than array or null throws; each item goes through
    // Record::fromJson, so a single bad item fails the whole list.
    if (!results.is_array())
        throw FormatException(QStringLiteral("Expected a list of results"));
    QList<Record> records;
    records.reserve(qsizetype(results.size()));
    for (const Json &item : results)
        records.append(Record::fromJson(item));
    return records;
}

// A completion or cancellation answers {"transfer": {...}} or the transfer itself.
StockTransfer readActionReply(const ApiResponse &response)
{
    const Json &reply = replyObject(response);
    const Json &transfer = json::member(reply, "transfer");
    // A reply with no "transfer" member, or a null one, is read as the transfer itself.
    return StockTransfer::fromJson(transfer.is_null() ? reply : transfer);
}

ApiRequest post(QString path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = QStringLiteral("POST");
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

QString replyMessage(const TransportFailure &failure)
{
    // This is reached only when the failure has a reply, which messageFor checks first. "detail"
    // wins over "error". For example, a body {"error":"x"} gives "x", while a non-object body with
    // status 502 gives "Server error: 502".
    const Json &body = failure.reply()->body;
    if (body.is_object() && body.contains("detail"))
        return json::textForm(body["detail"]);
    if (body.is_object() && body.contains("error"))
        return json::textForm(body["error"]);
    const std::optional<int> status = failure.statusCode();
    return QStringLiteral("Server error: ") + (status ? QString::number(*status) : QStringLiteral("null"));
}

} // namespace

StockTransferService::StockTransferService(ApiClient &client) : m_client(client)
{
}

QString StockTransferService::messageFor(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure &failure) {
        // A failure that carries a server reply is reported from that reply before the kept-write
        // check runs.
        if (failure.reply())
            return replyMessage(failure);
        if (failure.isKeptWrite())
            return failure.message(); // a deferred success, not a network error
        return QStringLiteral("Network error: ") + failure.optMessage().value_or(QStringLiteral("null"));
    } catch (...) {
        return QStringLiteral("Unexpected error: ") + errorText(std::current_exception());
    }
}

void StockTransferService::_handleError(std::exception_ptr error)
{
    // The original failure becomes the cause, so StockTransferException::causeOf can still reach
    // it.
    throw StockTransferException(messageFor(error), error);
}

QCoro::Task<ApiResponse> StockTransferService::_send(ApiRequest request)
{
    co_return co_await m_client.send(std::move(request));
}

QCoro::Task<QList<StockTransfer>> StockTransferService::getTransfers(std::optional<TransferStatus> status,
                                                                     std::optional<TransferType> type)
{
    try {
        ApiRequest request;
        request.path = transfersPath;
        // Only the filters that were chosen go into the query; with neither, the request asks for
        // the unfiltered list.
        if (status)
            request.query.append({QStringLiteral("status"), TransferStatuses::value(*status)});
        if (type)
            request.query.append({QStringLiteral("transfer_type"), TransferTypes::value(*type)});
        ApiResponse response = co_await _send(std::move(request));
        co_return co_await readRecordsAsync(std::move(response), &readResults<StockTransfer>);
    } catch (...) {
        // _handleError never returns, so every catch path ends with a throw and never falls off
        // the end of the coroutine.
        _handleError(std::current_exception());
    }
}

QCoro::Task<StockTransfer> StockTransferService::getTransfer(QString id)
{
    try {
        ApiRequest request;
        request.path = transferPath(id);
        const ApiResponse response = co_await _send(std::move(request));
        co_return StockTransfer::fromJson(replyObject(response));
    } catch (...) {
        _handleError(std::current_exception());
    }
}

QCoro::Task<StockTransfer> StockTransferService::createTransfer(StockTransfer transfer,
                                                                std::optional<QString> idempotencyKey)
{
    try {
        ApiRequest request = post(transfersPath, transfer.toJson());
        // The header is sent only when a key is given; without one, the request carries no
        // Idempotency-Key.
        if (idempotencyKey)
            request.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
        const ApiResponse response = co_await _send(std::move(request));
        co_return StockTransfer::fromJson(replyObject(response));
    } catch (...) {
        _handleError(std::current_exception());
    }
}

QCoro::Task<QList<TransferDestination>> StockTransferService::getDestinationProducts(QString sourceProductId)
{
    try {
        ApiRequest request;
        request.path = transfersPath + QStringLiteral("destination-products/");
        request.query.append({QStringLiteral("source_product"), sourceProductId});
        ApiResponse response = co_await _send(std::move(request));
        co_return co_await readRecordsAsync(std::move(response), &readResults<TransferDestination>);
    } catch (...) {
        _handleError(std::current_exception());
    }
}

QCoro::Task<StockTransfer> StockTransferService::completeTransfer(QString id)
{
    try {
        const ApiResponse response = co_await _send(post(transferPath(id, "complete_transfer/")));
        co_return readActionReply(response);
    } catch (...) {
        _handleError(std::current_exception());
    }
}

QCoro::Task<StockTransfer> StockTransferService::cancelTransfer(QString id, QString reason)
{
    try {
        Json body = Json::object();
        // The reason is always sent, an empty one included, as {"reason": ...}.
        body["reason"] = json::toStd(reason);
        const ApiResponse response = co_await _send(post(transferPath(id, "cancel_transfer/"), std::move(body)));
        co_return readActionReply(response);
    } catch (...) {
        _handleError(std::current_exception());
    }
}
