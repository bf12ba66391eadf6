/*
 * Talks to the cash-book endpoints through ApiClient and turns every failure into a
 * CashflowFailure. Reads add a prefix and a detail taken from the reply body when it has one.
 * Writes use the client's text, or the kept-write message when the offline queue kept the request.
 * List replies go through _extractListFromResponse, which accepts a bare array or an object with
 * "results".
 */
#include "features/shared/services/CashflowService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/services/ErrorInterceptor.h"
#include "features/shared/services/CashflowFailure.h"

namespace {

const QString cashflowPath = QStringLiteral("/cashflow/");
const QString categoriesPath = QStringLiteral("/cashflow-categories/");

// The detail of a failed list read: the reply's "detail", else its "error",
// else the client's user text, else "Unknown error"; any other failure's text.
QString readDetail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure &failure) {
        if (failure.reply() && failure.reply()->body.is_object()) {
            const Json &body = failure.reply()->body;
            // "detail" is tried before "error", and a key holding null counts as missing, e.g.
            // {"detail": null, "error": "Bad date"} yields Bad date.
            for (const char *key : {"detail", "error"}) {
                if (!json::isNullOrMissing(body, key))
                    return json::displayText(body.at(key));
            }
        }
        // With no usable body, the client's message is used; an empty message counts as absent.
        const QString message = failure.optMessage().value_or(QString());
        return message.isEmpty() ? QStringLiteral("Unknown error") : message;
    } catch (...) {
        // Any other failure, such as a FormatException from parsing, gives its own text.
        return errorText(std::current_exception());
    }
}

// The detail of a failed write: the client's user text, or the failure's text.
QString writeDetail(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const TransportFailure &failure) {
        // Unlike readDetail, the reply body is not consulted.
        const QString message = failure.optMessage().value_or(QString());
        return message.isEmpty() ? QStringLiteral("Unknown error") : message;
    } catch (...) {
        return errorText(std::current_exception());
    }
}

// True only for an AppException that reports its write as kept; anything else gives false.
bool isKept(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppException &failure) {
        return failure.isKeptWrite();
    } catch (...) {
        return false;
    }
}

[[noreturn]] void failRead(const char *prefix, std::exception_ptr error)
{
    // The original error rides along as the cause, so CashflowFailure::causeOf can recover it.
    throw CashflowFailure(QString::fromUtf8(prefix) + readDetail(error), error);
}

[[noreturn]] void failWrite(const char *prefix, std::exception_ptr error)
{
    // A kept write gets the kept text with no prefix and is flagged, so callers can tell it from a
    // rejection.
    if (isKept(error))
        throw CashflowFailure(ErrorInterceptor::keptWriteMessage(), error, true);
    throw CashflowFailure(QString::fromUtf8(prefix) + writeDetail(error), error);
}

QString datePart(const QDateTime &time)
{
    // Only the calendar date is sent, as yyyy-MM-dd; the time of day is dropped.
    return time.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QList<QPair<QString, QString>> listQuery(const CashflowFilters &filters)
{
    QList<QPair<QString, QString>> query;
    // Each filter adds a parameter only when set; with no filters the list is asked for with no
    // query.
    if (filters.type)
        query.append({QStringLiteral("type"), *filters.type});
    if (filters.startDate)
        query.append({QStringLiteral("start_date"), datePart(*filters.startDate)});
    if (filters.endDate)
        query.append({QStringLiteral("end_date"), datePart(*filters.endDate)});
    if (filters.reconciledOnly)
        query.append({QStringLiteral("is_reconciled"), QStringLiteral("true")});
    return query;
}

QString categoryPath(const QString &id)
{
    // The id goes through ApiPath::segment, and the path keeps its trailing slash.
    return categoriesPath + ApiPath::segment(id) + QLatin1Char('/');
}

} // namespace

template<class Record>
QList<Record> CashflowService::_extractListFromResponse(const Json &data)
{
    const Json *items = &data;
    // An object without "results", or a reply that is neither object nor array, gives an empty
    // list; "results" that is not an array throws. E.g. {"count": 2, "results": [a, b]} gives two
    // records.
    if (data.is_object()) {
        if (!data.contains("results"))
            return {};
        items = &data.at("results");
        if (!items->is_array())
            throw FormatException(QStringLiteral("Expected a list for \"results\""));
    } else if (!data.is_array()) {
        return {};
    }
    QList<Record> records;
    records.reserve(qsizetype(items->size()));
    // A fromJson failure on any item propagates, so no partial list is returned.
    for (const Json &item : *items)
        records.append(Record::fromJson(item));
    return records;
}

// Explicit instantiations, since the template body lives only in this file.
template QList<CashflowModel> CashflowService::_extractListFromResponse<CashflowModel>(const Json &);
template QList<CashflowCategoryModel> CashflowService::_extractListFromResponse<CashflowCategoryModel>(const Json &);

CashflowService::CashflowService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<CashflowModel>> CashflowService::getCashflows(CashflowFilters filters)
{
    try {
        QList<QPair<QString, QString>> query = listQuery(filters);
        ApiResponse response = co_await m_client.get(cashflowPath, std::move(query));
        // Any failure here, transport or parsing, is caught below and rethrown as a
        // CashflowFailure.
        co_return co_await readRecordsAsync(std::move(response), &_extractListFromResponse<CashflowModel>);
    } catch (...) {
        failRead("Failed to fetch cashflows: ", std::current_exception());
    }
}

QCoro::Task<CashflowModel> CashflowService::createCashflow(Json body, std::optional<QString> idempotencyKey)
{
    try {
        ApiRequest request;
        request.method = QStringLiteral("POST");
        request.path = cashflowPath;
        request.body = std::move(body);
        // When given, the key is sent UTF-8 encoded in the Idempotency-Key header; without one, no
        // header is added.
        if (idempotencyKey)
            request.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
        const ApiResponse response = co_await m_client.send(std::move(request));
        co_return CashflowModel::fromJson(response.data);
    } catch (...) {
        failWrite("Failed to create cashflow: ", std::current_exception());
    }
}

QCoro::Task<> CashflowService::voidCashflow(QString id, QString reason)
{
    try {
        Json body = Json::object();
        body["reason"] = json::toStd(reason);
        // POSTs {"reason": ...} to /cashflow/<id>/void/; nothing from the reply is read.
        const QString path = cashflowPath + ApiPath::segment(id) + QStringLiteral("/void/");
        std::optional<Json> payload = std::move(body);
        co_await m_client.post(path, std::move(payload));
    } catch (...) {
        failWrite("Failed to void cashflow: ", std::current_exception());
    }
}

QCoro::Task<QList<CashflowCategoryModel>> CashflowService::getCategories(std::optional<QString> type)
{
    try {
        QList<QPair<QString, QString>> query;
        // With no type, the unfiltered category list is asked for.
        if (type)
            query.append({QStringLiteral("type"), *type});
        ApiResponse response = co_await m_client.get(categoriesPath, std::move(query));
        co_return co_await readRecordsAsync(std::move(response), &_extractListFromResponse<CashflowCategoryModel>);
    } catch (...) {
        failRead("Failed to fetch cashflow categories: ", std::current_exception());
    }
}

QCoro::Task<CashflowCategoryModel> CashflowService::createCategory(Json body)
{
    try {
        std::optional<Json> payload = std::move(body);
        const ApiResponse response = co_await m_client.post(categoriesPath, std::move(payload));
        co_return CashflowCategoryModel::fromJson(response.data);
    } catch (...) {
        failWrite("Failed to create cashflow category: ", std::current_exception());
    }
}

QCoro::Task<CashflowCategoryModel> CashflowService::updateCategory(QString id, Json body)
{
    try {
        const QString path = categoryPath(id);
        std::optional<Json> payload = std::move(body);
        const ApiResponse response = co_await m_client.put(path, std::move(payload));
        co_return CashflowCategoryModel::fromJson(response.data);
    } catch (...) {
        failWrite("Failed to update cashflow category: ", std::current_exception());
    }
}

QCoro::Task<> CashflowService::deleteCategory(QString id)
{
    try {
        const QString path = categoryPath(id);
        // A successful delete returns nothing; a failure becomes a CashflowFailure like every
        // other write.
        co_await m_client.del(path);
    } catch (...) {
        failWrite("Failed to delete cashflow category: ", std::current_exception());
    }
}
