/*
 * Turns a caught failure into the one line of text a screen shows. A TransportFailure goes to
 * transportMessage. There, the offline-queue and unreadable-reply flags are checked first, then
 * the failure's kind picks a fixed text. For a bad response, the status code decides, and for the
 * listed 4xx codes the backend's own wording from the reply body is preferred. Format errors give
 * formatErrorMessage. Any other failure is reduced to its text form by errorText and read by the
 * QString overload, which strips the "Exception: " prefix or maps socket, timeout and certificate
 * wording. isAuthError looks for sign-in markers in the lower-cased text form.
 */
#include "core/utils/ErrorMessages.h"

#include "core/utils/Exceptions.h"
#include "core/utils/Json.h"

#include <QStringList>

#include <optional>

namespace {

using json::textForm;

// "first_name" reads "First name". An empty key has no label.
QString fieldLabel(const std::string &key)
{
    // The throw reaches validationText's catch, so a body with an empty key yields no text and the
    // caller's fixed text is used instead.
    if (key.empty())
        throw std::invalid_argument("empty field name");
    // "first_name" becomes "first name" and then "First name"; only the first character is
    // upper-cased and the rest is kept as it is.
    QString label = json::toQString(key).replace(QLatin1Char('_'), QLatin1Char(' '));
    return label.left(1).toUpper() + label.mid(1);
}

// Builds one line per field, in the order body.items() yields them. Each element of
// non_field_errors stands alone, other arrays read "Label: a, b", and string values read "Label:
// text". Numbers, objects and null are skipped, so {"count": 3} gives nullopt.
std::optional<QString> fieldLines(const Json &body)
{
    QStringList lines;
    for (const auto &[key, value] : body.items()) {
        if (key == "non_field_errors" && value.is_array()) {
            for (const Json &element : value)
                lines << textForm(element);
        } else if (value.is_array()) {
            QStringList parts;
            for (const Json &element : value)
                parts << textForm(element);
            lines << fieldLabel(key) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
        } else if (value.is_string()) {
            lines << fieldLabel(key) + QStringLiteral(": ") + textForm(value);
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

// The first of detail, message, error.message and a string error that is present wins. For example
// {"detail": "x", "name": ["y"]} gives "x", and the field errors are then never read.
std::optional<QString> objectValidationText(const Json &body)
{
    if (body.contains("detail"))
        return textForm(body.at("detail"));
    if (body.contains("message"))
        return textForm(body.at("message"));
    const Json &error = json::member(body, "error");
    if (error.is_object() && !json::isNullOrMissing(error, "message"))
        return textForm(error.at("message"));
    if (error.is_string())
        return textForm(error);
    return fieldLines(body);
}

// What the backend says went wrong, read from an error reply's body.
std::optional<QString> validationText(const Json &body)
{
    // Any throw while reading the body (fieldLabel on an empty key, or a failing at()/textForm)
    // ends in nullopt, so getErrorMessage itself does not throw.
    try {
        if (body.is_object())
            return objectValidationText(body);
        // An empty string body, and a body that is a number, array or null, all give nullopt, so
        // the fixed text is shown.
        if (body.is_string() && !body.get_ref<const std::string &>().empty())
            return textForm(body);
    } catch (...) {
    }
    return std::nullopt;
}

QString badResponseMessage(const std::optional<HttpReplyInfo> &reply)
{
    // Without a reply the status is absent and reads as -1, so the default branch gives "An error
    // occurred (Code: null)."
    const std::optional<int> status = reply ? reply->statusCode : std::nullopt;
    // Only the 4xx cases call this. They are reached only when a status is present, which needs a
    // reply, so reply-> is used only when it holds a value.
    const auto validatedOr = [&](const char *fixed) {
        return validationText(reply->body).value_or(QString::fromUtf8(fixed));
    };
    switch (status.value_or(-1)) {
    case 400:
        return validatedOr("Invalid request. Please check your input.");
    case 401:
        return validatedOr("Session expired. Please login again.");
    case 403:
        return validatedOr("You don't have permission to perform this action.");
    case 404:
        return validatedOr("The requested resource was not found.");
    case 405:
        return validatedOr("This action is not supported.");
    case 409:
        return validatedOr("A conflict occurred. The data may have been modified.");
    case 429:
        return validatedOr("Too many requests. Please wait and try again.");
    // 500 and 503 ignore the body: the fixed text is shown even when the backend sent wording of
    // its own.
    case 500:
        return QStringLiteral("Server error. Please try again later.");
    case 503:
        return QStringLiteral("Service temporarily unavailable. Please try again later.");
    // For example, status 418 gives "An error occurred (Code: 418)."
    default:
        return QStringLiteral("An error occurred (Code: %1).")
            .arg(status ? QString::number(*status) : QStringLiteral("null"));
    }
}

QString transportMessage(const TransportFailure &failure)
{
    // Checked before the kind: a write kept for replay reads as a deferred success, whatever kind
    // of failure it is.
    if (failure.queuedOffline())
        return QStringLiteral(
            "No internet connection. Your change was saved and will be sent when the connection returns.");
    // An unreadable body reads as a format error, even though its kind is BadResponse.
    if (failure.unreadableReply())
        return formatErrorMessage();
    switch (failure.kind()) {
    case TransportFailureKind::ConnectionTimeout:
    case TransportFailureKind::SendTimeout:
    case TransportFailureKind::ReceiveTimeout:
        return QStringLiteral("Connection timed out. Please check your internet.");
    case TransportFailureKind::BadCertificate:
        return QStringLiteral("Secure connection failed.");
    case TransportFailureKind::BadResponse:
        return badResponseMessage(failure.reply());
    case TransportFailureKind::Cancelled:
        return QStringLiteral("Request was cancelled.");
    case TransportFailureKind::ConnectionError:
        return QStringLiteral("No internet connection. Please check your network.");
    case TransportFailureKind::Other:
        break;
    }
    // For kind Other only the message is left to read; any message mentioning SocketException
    // reads as no connection.
    if (failure.optMessage().value_or(QString()).contains(QStringLiteral("SocketException")))
        return QStringLiteral("No internet connection.");
    return QStringLiteral("An unexpected error occurred. Please try again.");
}

bool isFormatError(const std::exception &error)
{
    // Both the app's FormatException and the JSON library's parse error count as format errors.
    return dynamic_cast<const FormatException *>(&error) || dynamic_cast<const Json::parse_error *>(&error);
}

} // namespace

QString getErrorMessage(const std::exception &error)
{
    // Tested first because TransportFailure is also an AppException. Its text form
    // "TransportFailure: ..." would not be mapped by the QString reading.
    if (const auto *failure = dynamic_cast<const TransportFailure *>(&error))
        return transportMessage(*failure);
    if (isFormatError(error))
        return formatErrorMessage();
    // For example, AppException("Out of stock") has the text form "Exception: Out of stock", and
    // the prefix is stripped to give "Out of stock".
    return getErrorMessage(errorText(error));
}

QString getErrorMessage(std::exception_ptr error)
{
    // An empty pointer and a thrown non-std value both end at errorText. They read "null" and
    // "Unknown error", which the QString reading returns unchanged.
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            return getErrorMessage(e);
        } catch (...) {
        }
    }
    return getErrorMessage(errorText(error));
}

QString getErrorMessage(const QString &errorText)
{
    static const QString plainPrefix = QStringLiteral("Exception: ");
    const auto containsAny = [&](const char *first, const char *second) {
        return errorText.contains(QLatin1String(first)) || errorText.contains(QLatin1String(second));
    };
    // The prefix is checked first, so a plain AppException whose message mentions "timed out"
    // keeps its own wording.
    if (errorText.startsWith(plainPrefix))
        return errorText.mid(plainPrefix.size());
    if (containsAny("SocketException", "Connection refused"))
        return QStringLiteral("Unable to connect to server. Please check your internet connection.");
    if (containsAny("TimeoutException", "timed out"))
        return QStringLiteral("Request timed out. Please try again.");
    if (containsAny("HandshakeException", "CERTIFICATE_VERIFY_FAILED"))
        return QStringLiteral("Secure connection failed. Please try again.");
    // Text that matches nothing, e.g. "TransportFailure: Saved", is shown as it is.
    return errorText;
}

// Reads only the text form, so for a TransportFailure its kind and status play no part; only its
// message counts.
bool isAuthError(const std::exception &error)
{
    return isAuthError(errorText(error));
}

bool isAuthError(std::exception_ptr error)
{
    return isAuthError(errorText(error));
}

QString formatErrorMessage()
{
    return QStringLiteral("Invalid data format received.");
}

bool isAuthError(const QString &errorText)
{
    const QString text = errorText.toLower();
    // Substring match on the lower-cased text: "Invalid Token" or "Code: 401" anywhere in it makes
    // the failure count as an auth error.
    for (const char *marker : {"unauthorized", "token", "401", "authentication", "unauthenticated", "please login"}) {
        if (text.contains(QLatin1String(marker)))
            return true;
    }
    return false;
}
