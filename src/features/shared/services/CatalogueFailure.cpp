/*
 * Maps a backend client's TransportFailure to the one line of text the catalogue screens show. It
 * also wraps a send so that such a failure leaves as a CatalogueFailure that carries this text and
 * the kept-write flag.
 */
#include "features/shared/services/CatalogueFailure.h"

#include "core/services/ApiClient.h"
#include "core/services/ErrorInterceptor.h"

namespace {

// Takes "detail" first, then "message" only for MessageMember::Read, and otherwise the status
// line, e.g. "Request failed with status: 404", or "null" in its place when the reply has no
// status.
QString replyMessage(const HttpReplyInfo &reply, CatalogueFailure::MessageMember messageMember)
{
    const Json &body = reply.body;
    if (body.is_object() && body.contains("detail"))
        return json::displayText(body.at("detail"));
    if (messageMember == CatalogueFailure::MessageMember::Read && body.is_object() && body.contains("message"))
        return json::displayText(body.at("message"));
    return QStringLiteral("Request failed with status: %1")
        .arg(reply.statusCode ? QString::number(*reply.statusCode) : QStringLiteral("null"));
}

} // namespace

QString CatalogueFailure::messageFor(const TransportFailure &failure, MessageMember messageMember)
{
    // Checked before the reply, so a kept write reads as the queue's text even when a reply is
    // attached.
    if (failure.queuedOffline())
        return ErrorInterceptor::keptWriteMessage();
    if (failure.reply())
        return replyMessage(*failure.reply(), messageMember);
    switch (failure.kind()) {
    case TransportFailureKind::ConnectionTimeout:
    case TransportFailureKind::ReceiveTimeout:
        return QStringLiteral("Connection timeout");
    case TransportFailureKind::ConnectionError:
        return QStringLiteral("No internet connection");
    default:
        break;
    }
    // Without a reply or a timeout or connection kind, the failure's own message is used, and an
    // empty or absent one reads "An error occurred".
    const QString message = failure.optMessage().value_or(QString());
    return message.isEmpty() ? QStringLiteral("An error occurred") : message;
}

QCoro::Task<ApiResponse> sendCatalogueRequest(ApiClient &client, ApiRequest request,
                                              CatalogueFailure::MessageMember messageMember)
{
    try {
        co_return co_await client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        throw CatalogueFailure(CatalogueFailure::messageFor(failure, messageMember), failure.queuedOffline());
    }
}
