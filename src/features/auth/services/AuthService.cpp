/*
 * Wraps the auth and shop endpoints of the shared ApiClient. Most calls build a JSON body, await
 * the client, and turn a TransportFailure into an AppException whose text comes from _handleError;
 * an unexpected status becomes an AppException with a fixed text, and a body of the wrong shape
 * raises FormatException while it is read into models. Token checks, logout and getProfile instead
 * swallow transport failures and report through their results.
 */
#include "features/auth/services/AuthService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ErrorInterceptor.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"

#include <QStringList>

namespace {

// Strings as they are, lists as "[a, b]", objects as "{key: value}".
QString textOf(const Json &value)
{
    // Recurses into arrays and objects: {"email": ["taken"]} becomes "{email: [taken]}". Numbers,
    // booleans and null fall through to dump(), so 5 gives "5" and null gives "null".
    if (value.is_string())
        return json::toQString(value.get<std::string>());
    if (value.is_array()) {
        QStringList parts;
        for (const Json &element : value)
            parts << textOf(element);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_object()) {
        QStringList parts;
        for (const auto &[key, member] : value.items())
            parts << json::toQString(key) + QStringLiteral(": ") + textOf(member);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return json::toQString(value.dump());
}

QString ownMessageOr(const TransportFailure &failure, const char *fallback)
{
    // An empty message counts as missing, so the fallback is used for it too.
    const auto &message = failure.optMessage();
    return message && !message->isEmpty() ? *message : QString::fromUtf8(fallback);
}

QString textOfErrorBody(const Json &body, const TransportFailure &failure)
{
    // Keys are tried in this order and the first one present wins, even if later ones also exist.
    for (const char *key : {"detail", "error", "message"}) {
        if (body.contains(key))
            return textOf(body.at(key));
    }
    if (body.contains("non_field_errors")) {
        const Json &errors = body.at("non_field_errors");
        // A non_field_errors that is not an array is shown whole; an array gives only its first
        // entry; an empty array falls through to the next step.
        if (!errors.is_array())
            return textOf(errors);
        if (!errors.empty())
            return textOf(errors.front());
    }
    // Otherwise the body's first member stands for the error, so a field error such as
    // {"username": ["exists"]} becomes "[exists]".
    if (!body.empty())
        return textOf(body.begin().value());
    // An empty body says nothing: keep the client's own user text.
    return ownMessageOr(failure, "An unexpected error occurred");
}

const Json &objectMember(const Json &body, const char *key)
{
    // Rejects anything but an object, so the model readers always receive an object.
    const Json &value = json::member(body, key);
    if (!value.is_object())
        throw FormatException(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
    return value;
}

AuthResult readAuthResult(const Json &body, const char *accessKey, const char *refreshKey)
{
    // The token keys are passed in because login and registration name them differently.
    return AuthResult{UserModel::fromJson(objectMember(body, "user")), ShopModel::fromJson(objectMember(body, "shop")),
                      json::member(body, accessKey), json::member(body, refreshKey)};
}

QString requiredText(const Json &body, const char *key)
{
    // A missing member and one that is not a string are rejected alike.
    const auto text = json::optString(body, key);
    if (!text)
        throw FormatException(QStringLiteral("\"%1\" is not text").arg(QLatin1String(key)));
    return *text;
}

} // namespace

AuthService::AuthService(ApiClient &client) : m_client(client) {}

QString AuthService::_handleError(const TransportFailure &failure)
{
    // Checks go from the most specific: a request kept for later sending, then a reply that could
    // not be read, then failures with no reply at all, and only then the reply body.
    if (failure.queuedOffline())
        return ErrorInterceptor::keptWriteMessage();
    if (failure.unreadableReply())
        return formatErrorMessage();
    if (!failure.reply()) {
        switch (failure.kind()) {
        case TransportFailureKind::ConnectionTimeout:
        case TransportFailureKind::ReceiveTimeout:
            return QStringLiteral("Connection timeout. Please check your internet connection.");
        case TransportFailureKind::ConnectionError:
            return QStringLiteral("No internet connection");
        default:
            return ownMessageOr(failure, "An unexpected error occurred");
        }
    }
    const Json &body = failure.reply()->body;
    // A body that is not a JSON object gives a generic server message instead of being searched
    // for error keys.
    if (!body.is_object())
        return QStringLiteral("Unable to connect to server. Please try again later.");
    return textOfErrorBody(body, failure);
}

QCoro::Task<AuthResult> AuthService::login(QString shopUsername, QString username, QString password)
{
    Json body = Json::object();
    body["shop_username"] = json::toStd(shopUsername);
    body["username"] = json::toStd(username);
    body["password"] = json::toStd(password);
    ApiResponse reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/login/"), std::move(body));
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Login failed"));
    co_return readAuthResult(reply.data, "access", "refresh");
}

QCoro::Task<AuthResult> AuthService::registerAccount(QString shopUsername, QString username, QString email,
                                                     QString firstName, QString lastName, QString password,
                                                     QString phoneNumber)
{
    Json body = Json::object();
    body["shop_username"] = json::toStd(shopUsername);
    body["username"] = json::toStd(username);
    body["email"] = json::toStd(email);
    body["first_name"] = json::toStd(firstName);
    body["last_name"] = json::toStd(lastName);
    body["password"] = json::toStd(password);
    // An empty phone number is left out of the body rather than sent as empty text.
    if (!phoneNumber.isEmpty())
        body["phone_number"] = json::toStd(phoneNumber);
    ApiResponse reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/register/"), std::move(body));
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    // Both 201 and 200 count as success.
    if (reply.statusCode != 201 && reply.statusCode != 200)
        throw AppException(QStringLiteral("Registration failed"));
    co_return readAuthResult(reply.data, "access_token", "refresh_token");
}

QCoro::Task<TokenPair> AuthService::refreshToken(QString refreshToken)
{
    Json body = Json::object();
    body["refresh"] = json::toStd(refreshToken);
    ApiResponse reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/auth/token/refresh/"), body);
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Token refresh failed"));
    TokenPair tokens;
    tokens.accessToken = requiredText(reply.data, "access");
    tokens.refreshToken = requiredText(reply.data, "refresh");
    co_return tokens;
}

QCoro::Task<bool> AuthService::verifyToken(QString token)
{
    // Collapses Refused and Unanswered into false, so callers cannot tell a rejected token from no
    // answer; checkToken keeps them apart.
    co_return co_await checkToken(std::move(token)) == TokenCheck::Valid;
}

QCoro::Task<TokenCheck> AuthService::checkToken(QString token)
{
    Json body = Json::object();
    body["token"] = json::toStd(token);
    std::optional<int> status;
    try {
        status = (co_await m_client.post(QStringLiteral("/auth/verify/"), body)).statusCode;
    } catch (const TransportFailure &failure) {
        // A failure without a status leaves status empty, which ends in Unanswered.
        status = failure.statusCode();
    }
    if (status == 200)
        co_return TokenCheck::Valid;
    // 400, 401 and 403 mean the server rejected the token; anything else, such as 500 or no status
    // at all, is Unanswered.
    if (status == 400 || status == 401 || status == 403)
        co_return TokenCheck::Refused;
    co_return TokenCheck::Unanswered;
}

QCoro::Task<> AuthService::logout(std::optional<QString> refreshToken)
{
    Json body = Json::object();
    // Without a refresh token an empty object is posted.
    if (refreshToken)
        body["refresh"] = json::toStd(*refreshToken);
    try {
        // Transport failures are caught so the coroutine completes without throwing for them.
        co_await m_client.post(QStringLiteral("/auth/logout/"), std::move(body));
    } catch (const TransportFailure &) {
    }
}

QCoro::Task<std::optional<Json>> AuthService::getProfile()
{
    ApiResponse reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/auth/profile/"));
    } catch (const TransportFailure &) {
        // Unlike getCurrentUser, no error text is made: a transport failure or a non-200 reply
        // gives nullopt, and only a body that is not an object throws.
        co_return std::nullopt;
    }
    if (reply.statusCode != 200)
        co_return std::nullopt;
    if (!reply.data.is_object())
        throw FormatException(QStringLiteral("The profile is not an object"));
    co_return reply.data;
}

QCoro::Task<UserModel> AuthService::getCurrentUser()
{
    ApiResponse reply;
    try {
        reply = co_await m_client.get(QStringLiteral("/auth/profile/"));
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to get user"));
    co_return UserModel::fromJson(reply.data);
}

QCoro::Task<ShopModel> AuthService::updateShopLocation(double latitude, double longitude)
{
    Json body = Json::object();
    body["latitude"] = latitude;
    body["longitude"] = longitude;
    ApiResponse reply;
    try {
        reply = co_await m_client.post(QStringLiteral("/shops/update-location/"), body);
    } catch (const TransportFailure &failure) {
        throw AppException(_handleError(failure));
    }
    if (reply.statusCode != 200)
        throw AppException(QStringLiteral("Failed to update location"));
    // The updated shop is read from the reply's "shop" member, which must be an object.
    co_return ShopModel::fromJson(objectMember(reply.data, "shop"));
}

// The factory builds an AuthService over the ApiClient read from the container.
const Provider<AuthService> authServiceProvider("authServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<AuthService>(container.read(apiClientProvider));
});
