#include "core/services/AuthInterceptor.h"

#include "core/services/AuthSessionExpiredController.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"

#include <QCoroSignal>
#include <QUuid>

namespace {

bool isWrite(const QString &upperMethod)
{
    return upperMethod == QLatin1String("POST") || upperMethod == QLatin1String("PUT")
           || upperMethod == QLatin1String("PATCH");
}

QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

// Thrown inside the refresh step; the caller turns it into the first failure.
struct RefreshFailed
{
};

} // namespace

AuthInterceptor::AuthInterceptor(SecureStorageService &storage, const SessionGate &gate, const ApiClient &owner)
    : m_storage(storage), m_gate(gate), m_owner(owner),
      m_direct(ApiClient::Options{QUrl(), owner.timeouts(), {}}, owner.transport())
{
}

bool AuthInterceptor::isSignInCall(const QUrl &url)
{
    static const QStringList paths{"/auth/login", "/auth/register", "/auth/verify", "/auth/token/refresh",
                                   "/auth/logout"};
    const QString path = url.path();
    return std::any_of(paths.begin(), paths.end(), [&](const QString &p) { return path.contains(p); });
}

bool AuthInterceptor::isSignedOutCall(const QUrl &url)
{
    return isSignInCall(url) || url.path().contains(QLatin1String("/auth/reset-password"));
}

QCoro::Task<> AuthInterceptor::onRequest(ApiRequest &request)
{
    if (m_owner.isOwnBackend(request.url)) {
        if (!m_gate.isOpen() && !isSignedOutCall(request.url))
            throw TransportFailure(TransportFailureKind::Cancelled, QStringLiteral("The session has ended"),
                                   request.info());
        const auto token = co_await m_storage.getAccessToken();
        if (token && !token->isEmpty())
            request.setHeader("Authorization", bearer(*token));
        const auto shopId = co_await m_storage.getShopId();
        if (request.requiredShopId && shopId != request.requiredShopId)
            throw TransportFailure(TransportFailureKind::Cancelled,
                                   QStringLiteral("The request belongs to a shop that is not signed in"),
                                   request.info());
        if (shopId && !shopId->isEmpty())
            request.setHeader("X-Shop-ID", shopId->toUtf8());
    }
    if (isWrite(request.upperMethod()) && !request.hasHeader("Idempotency-Key"))
        request.setHeader("Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1());
}

QCoro::Task<ErrorOutcome> AuthInterceptor::onError(const ApiRequest &request, TransportFailure failure)
{
    // Another server's 401 says nothing about our session: no refresh, and
    // our token is never sent there.
    if (failure.statusCode() != 401 || isSignInCall(request.url) || !m_owner.isOwnBackend(request.url))
        co_return ErrorOutcome::next(std::move(failure));

    const auto refreshToken = co_await m_storage.getRefreshToken();
    if (!refreshToken || refreshToken->isEmpty()) {
        co_await endSession();
        co_return ErrorOutcome::next(std::move(failure));
    }
    if (m_refreshing)
        co_return co_await parkUntilRefreshed(request, std::move(failure));

    m_refreshing = true;
    ErrorOutcome outcome = co_await refreshAndResend(request, std::move(failure), *refreshToken);
    m_refreshing = false;
    co_return outcome;
}

QCoro::Task<ErrorOutcome> AuthInterceptor::refreshAndResend(ApiRequest request, TransportFailure failure,
                                                            QString refreshToken)
{
    std::optional<ApiResponse> resent;
    try {
        const QString access = co_await requestNewAccessToken(refreshToken);
        request.setHeader("Authorization", bearer(access));
        resent = co_await m_direct.sendDirect(request);
    } catch (...) {
    }
    if (!resent) {
        co_await endSession();
        Q_EMIT refreshFinished(); // parked requests find no token and fail
        co_return ErrorOutcome::next(std::move(failure));
    }
    Q_EMIT refreshFinished();
    co_return ErrorOutcome::resolve(std::move(*resent));
}

QCoro::Task<QString> AuthInterceptor::requestNewAccessToken(const QString &refreshToken)
{
    ApiRequest refresh;
    refresh.method = QStringLiteral("POST");
    refresh.url = m_owner.resolve(QStringLiteral("/auth/token/refresh/"));
    refresh.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    refresh.body = Json{{"refresh", refreshToken.toStdString()}};
    const ApiResponse reply = co_await m_direct.sendDirect(refresh);

    const Json &access = json::member(reply.data, "access");
    const Json &renewed = json::member(reply.data, "refresh");
    if (reply.statusCode != 200 || !access.is_string() || !(renewed.is_null() || renewed.is_string()))
        throw RefreshFailed{};
    const QString token = json::toQString(access.get<std::string>());
    co_await m_storage.saveAccessToken(token);
    if (renewed.is_string())
        co_await m_storage.saveRefreshToken(json::toQString(renewed.get<std::string>()));
    co_return token;
}

QCoro::Task<ErrorOutcome> AuthInterceptor::parkUntilRefreshed(ApiRequest request, TransportFailure failure)
{
    co_await qCoro(this, &AuthInterceptor::refreshFinished);
    const auto token = co_await m_storage.getAccessToken();
    if (!token || token->isEmpty())
        co_return ErrorOutcome::next(std::move(failure));
    request.setHeader("Authorization", bearer(*token));
    try {
        co_return ErrorOutcome::resolve(co_await m_direct.sendDirect(request));
    } catch (...) {
    }
    co_return ErrorOutcome::next(std::move(failure));
}

QCoro::Task<> AuthInterceptor::endSession()
{
    try {
        co_await m_storage.clearAuthData();
    } catch (...) {
    }
    authSessionExpiredController().raise();
}
