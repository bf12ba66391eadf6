/*
 * Turns transport failures into messages for people and stops the error chain there. onError
 * always rejects, replacing the failure's message with messageFor's text, so no later error hook
 * sees the failure. messageFor first checks for a write queued offline and for an unreadable
 * reply, then switches on the failure kind. Bad responses go to messageForResponse, which
 * recognises HTML pages and maps status codes. For status 400 it summarises the body through
 * badRequestSummary.
 */
#include "core/services/ErrorInterceptor.h"

#include "core/utils/ErrorMessages.h"

QCoro::Task<ErrorOutcome> ErrorInterceptor::onError(const ApiRequest &, TransportFailure failure)
{
    co_return ErrorOutcome::reject(failure.withMessage(messageFor(failure)));
}

const QString &ErrorInterceptor::keptWriteMessage()
{
    // One static string returned by reference, so every caller gets the same object.
    static const QString text = QStringLiteral(
        "No internet connection. Your change was saved and will be sent when the connection returns.");
    return text;
}

QString ErrorInterceptor::messageFor(const TransportFailure &failure)
{
    // This is checked before the kind, so a queued write gets this text whatever kind of failure
    // held it.
    if (failure.queuedOffline())
        return keptWriteMessage();
    if (failure.unreadableReply())
        return formatErrorMessage();
    switch (failure.kind()) {
    case TransportFailureKind::ConnectionTimeout:
    case TransportFailureKind::SendTimeout:
    case TransportFailureKind::ReceiveTimeout:
        return QStringLiteral("Connection timeout. Please check your internet connection.");
    case TransportFailureKind::BadCertificate:
        return QStringLiteral("Certificate verification failed");
    case TransportFailureKind::BadResponse:
        return failure.reply() ? messageForResponse(*failure.reply())
                               : QStringLiteral("An unexpected error occurred");
    case TransportFailureKind::Cancelled:
        return QStringLiteral("Request cancelled");
    case TransportFailureKind::ConnectionError:
        return QStringLiteral("No internet connection. Please check your network.");
    case TransportFailureKind::Other:
        break;
    }
    // For Other, a message that mentions "SocketException" is read as a lost connection. Any other
    // message, or none at all, gets the generic text.
    const auto &message = failure.optMessage();
    return message && message->contains(QLatin1String("SocketException"))
               ? QStringLiteral("No internet connection")
               : QStringLiteral("An unexpected error occurred");
}

QString ErrorInterceptor::messageForResponse(const HttpReplyInfo &reply)
{
    const Json &body = reply.body;
    // A string body whose first non-space characters are "<!", as in "  <!DOCTYPE html>", is an
    // HTML page. It is reported as unavailable whatever the status code.
    if (body.is_string()) {
        const QString text = json::toQString(body.get<std::string>());
        qsizetype start = 0;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
        if (QStringView(text).mid(start).startsWith(QLatin1String("<!")))
            return QStringLiteral("Server is currently unavailable. Please try again later.");
    }
    // A reply without a status code counts as 0 and falls to the default text, "An error occurred
    // (Code: 0)".
    const int status = reply.statusCode.value_or(0);
    switch (status) {
    case 400:
        return badRequestSummary(body).value_or(QStringLiteral("Bad request. Please check your input."));
    case 401:
        return QStringLiteral("Unauthorized. Please login again.");
    case 403:
        return QStringLiteral("Access forbidden. You don't have permission.");
    case 404:
        return QStringLiteral("Resource not found.");
    case 500:
        return QStringLiteral("Server error. Please try again later.");
    case 503:
        return QStringLiteral("Service unavailable. Please try again later.");
    default:
        return QStringLiteral("An error occurred (Code: %1)").arg(status);
    }
}

// A non-empty string body is returned as it is. An object with "detail" gives that field's display
// text. Otherwise each array or string field becomes "name: text", with array elements joined by
// ", " and fields by "; ". For example, {"phone":["Required","Too short"]} gives "phone: Required,
// Too short". Fields of other types are skipped. When nothing is collected, nullopt lets the
// caller use its generic text.
std::optional<QString> ErrorInterceptor::badRequestSummary(const Json &body)
{
    if (body.is_string()) {
        const QString text = json::toQString(body.get<std::string>());
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }
    if (!body.is_object())
        return std::nullopt;
    if (body.contains("detail"))
        return json::displayText(body.at("detail"));
    QStringList pieces;
    for (const auto &[key, value] : body.items()) {
        const QString name = json::toQString(key);
        if (value.is_array()) {
            QStringList elements;
            for (const Json &element : value)
                elements << json::displayText(element);
            pieces << name + QStringLiteral(": ") + elements.join(QStringLiteral(", "));
        } else if (value.is_string()) {
            pieces << name + QStringLiteral(": ") + json::toQString(value.get<std::string>());
        }
    }
    return pieces.isEmpty() ? std::nullopt : std::optional<QString>(pieces.join(QStringLiteral("; ")));
}
