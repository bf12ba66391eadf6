/*
 * Fetches and creates sale returns through the shared API client. Each call catches whatever
 * fails, from sending to reading the reply, and rethrows it wrapped with its operation's prefix.
 * The list reply is checked and read by readReturns, which is handed to readRecordsAsync.
 */
#include "features/returns/services/SaleReturnService.h"

#include "core/services/ApiClient.h"
#include "core/utils/Exceptions.h"
#include "features/returns/services/SaleReturnFailure.h"

namespace {

const QString returnsPath = QStringLiteral("/returns/");

QList<SaleReturnModel> readReturns(const Json &body)
{
    // An object or any other non-array reply fails here, before any item is read; a failing item
    // makes the whole list fail.
    if (!body.is_array())
        throw FormatException(QStringLiteral("Expected a list of returns"));
    QList<SaleReturnModel> returns;
    returns.reserve(qsizetype(body.size()));
    for (const Json &item : body)
        returns.append(SaleReturnModel::fromJson(item));
    return returns;
}

} // namespace

SaleReturnService::SaleReturnService(ApiClient &client) : m_client(client)
{
}

QCoro::Task<QList<SaleReturnModel>> SaleReturnService::getReturns()
{
    std::exception_ptr failure;
    try {
        ApiRequest request;
        request.path = returnsPath;
        ApiResponse response = co_await m_client.send(std::move(request));
        co_return co_await readRecordsAsync(std::move(response), &readReturns);
    } catch (...) {
        failure = std::current_exception();
    }
    // Reached only when the try block threw, so failure is never null here.
    throw SaleReturnFailure(QStringLiteral("Failed to fetch returns: "), failure);
}

QCoro::Task<SaleReturnModel> SaleReturnService::createReturn(Json request, std::optional<QString> idempotencyKey)
{
    std::exception_ptr failure;
    try {
        ApiRequest post;
        post.method = QStringLiteral("POST");
        post.path = returnsPath;
        post.body = std::move(request);
        // Without a key no header is sent.
        if (idempotencyKey)
            post.setHeader("Idempotency-Key", idempotencyKey->toUtf8());
        const ApiResponse response = co_await m_client.send(std::move(post));
        co_return SaleReturnModel::fromJson(response.data);
    } catch (...) {
        failure = std::current_exception();
    }
    throw SaleReturnFailure(QStringLiteral("Failed to create return: "), failure);
}
