/*
 * Adds sign-in data to requests for the owner's backend and cures a 401 with one shared token
 * refresh per session. Each request is stamped in onRequest with the session it left in. In
 * onError, the first 401 of a session sets m_refreshingSession and refreshes through m_direct, a
 * client with no interceptors. Later 401s of that session wait in parkUntilRefreshed until
 * refreshFinished carries their session id. SessionGate is checked again after every await, so an
 * ended session fails quietly and never writes the next session's tokens.
 */
#include "core/services/AuthInterceptor.h"

#include "core/services/AuthSessionExpiredController.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"

#include <QCoroSignal>
#include <QUuid>

namespace {

// DELETE and GET are not counted as writes, so they get no Idempotency-Key here.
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

// Thrown inside the refresh step when its session ended before the new token was kept.
struct RefreshOutlivedItsSession
{
};

// The quiet failure of a request whose session has ended.
TransportFailure sessionEndedFailure(const ApiRequest &request, const QString &message)
{
    // A Cancelled failure flagged as session-ended, so later handling can tell it apart from an
    // ordinary cancellation.
    TransportFailure failure(TransportFailureKind::Cancelled, message, request.info());
    failure.setSessionEnded(true);
    return failure;
}

TransportFailure sessionEndedFailure(const ApiRequest &request)
{
    return sessionEndedFailure(request, QStringLiteral("The session has ended"));
}

} // namespace

// m_direct has an empty base address and no default headers, and shares the owner's timeouts and
// transport. Requests sent through it must already carry a full url and their own headers.
AuthInterceptor::AuthInterceptor(SecureStorageService &storage, SessionGate &gate, const ApiClient &owner)
    : m_storage(storage), m_gate(gate), m_owner(owner),
      m_direct(ApiClient::Options{QUrl(), owner.timeouts(), {}}, owner.transport())
{
}

bool AuthInterceptor::isSignInCall(const QUrl &url)
{
    static const QStringList paths{"/auth/login", "/auth/register", "/auth/verify", "/auth/token/refresh",
                                   "/auth/logout"};
    const QString path = url.path();
    // Substring match on the path, so "/api/auth/login/" counts, as would any path containing one
    // of these fragments.
    return std::any_of(paths.begin(), paths.end(), [&](const QString &p) { return path.contains(p); });
}

bool AuthInterceptor::isSignedOutCall(const QUrl &url)
{
    return isSignInCall(url) || url.path().contains(QLatin1String("/auth/reset-password"));
}

bool AuthInterceptor::sessionHolds(const ApiRequest &request) const
{
    return request.session && m_gate.holds(*request.session);
}

QCoro::Task<> AuthInterceptor::onRequest(ApiRequest &request)
{
    // Only requests to the owner's backend get the token and shop id; requests to other servers
    // still receive an idempotency key when they are writes.
    if (m_owner.isOwnBackend(request.url)) {
        // The session is stamped before any await, so a gate change during the storage reads below
        // is detected.
        request.session = m_gate.session();
        const bool gated = !isSignedOutCall(request.url);
        if (gated && !m_gate.isOpen())
            throw sessionEndedFailure(request);
        const auto token = co_await m_storage.getAccessToken();
        const auto shopId = co_await m_storage.getShopId();
        // The session may have ended while the store answered: its token and shop are gone.
        if (gated && !sessionHolds(request))
            throw sessionEndedFailure(request);
        if (token && !token->isEmpty())
            request.setHeader("Authorization", bearer(*token));
        // A nullopt shop differs from any required shop, so a replay queued for a shop is
        // cancelled when no shop is signed in at all.
        if (request.requiredShopId && shopId != request.requiredShopId)
            throw sessionEndedFailure(request, QStringLiteral("The request belongs to a shop that is not signed in"));
        if (shopId && !shopId->isEmpty())
            request.setHeader("X-Shop-ID", shopId->toUtf8());
    }
    // An existing key is kept, so a re-send or replay of the same write reuses its key.
    if (isWrite(request.upperMethod()) && !request.hasHeader("Idempotency-Key"))
        request.setHeader("Idempotency-Key", QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1());
}

QCoro::Task<ErrorOutcome> AuthInterceptor::onError(const ApiRequest &request, TransportFailure failure)
{
    // Another server's 401 says nothing about our session: no refresh, and
    // our token is never sent there.
    if (failure.statusCode() != 401 || isSignInCall(request.url) || !m_owner.isOwnBackend(request.url))
        co_return ErrorOutcome::next(std::move(failure));
    if (!sessionHolds(request))
        co_return ErrorOutcome::next(sessionEndedFailure(request));

    const auto refreshToken = co_await m_storage.getRefreshToken();
    if (!sessionHolds(request))
        co_return ErrorOutcome::next(sessionEndedFailure(request));
    const quint64 session = *request.session;
    // With no refresh token nothing can cure the 401: the session ends and the original failure
    // moves on.
    if (!refreshToken || refreshToken->isEmpty()) {
        co_await endSession(session);
        co_return ErrorOutcome::next(std::move(failure));
    }
    if (m_refreshingSession == session)
        co_return co_await parkUntilRefreshed(request, std::move(failure));

    // m_refreshingSession is set before the first await, so a 401 of the same session arriving
    // meanwhile parks instead of starting a second refresh.
    m_refreshingSession = session;
    ErrorOutcome outcome = co_await refreshAndResend(request, std::move(failure), *refreshToken);
    // The slot is reset only if it still names this session, and refreshFinished is emitted
    // whatever the outcome, so parked requests always wake.
    if (m_refreshingSession == session)
        m_refreshingSession.reset();
    Q_EMIT refreshFinished(session);
    co_return outcome;
}

QCoro::Task<ErrorOutcome> AuthInterceptor::refreshAndResend(ApiRequest request, TransportFailure failure,
                                                            QString refreshToken)
{
    const quint64 session = *request.session;
    std::optional<ApiResponse> resent;
    try {
        const QString access = co_await requestNewAccessToken(refreshToken, session);
        request.setHeader("Authorization", bearer(access));
        resent = co_await m_direct.sendDirect(request);
    } catch (const RefreshOutlivedItsSession &) {
        co_return ErrorOutcome::next(sessionEndedFailure(request));
    } catch (...) {
    }
    if (resent)
        co_return ErrorOutcome::resolve(std::move(*resent));
    // Ended meanwhile by someone else: the next session's sign-in data stays.
    if (!m_gate.holds(session))
        co_return ErrorOutcome::next(sessionEndedFailure(request));
    co_await endSession(session);
    co_return ErrorOutcome::next(std::move(failure));
}

QCoro::Task<QString> AuthInterceptor::requestNewAccessToken(const QString &refreshToken, quint64 session)
{
    ApiRequest refresh;
    refresh.method = QStringLiteral("POST");
    refresh.url = m_owner.resolve(QStringLiteral("/auth/token/refresh/"));
    refresh.headers = {{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    refresh.body = Json{{"refresh", refreshToken.toStdString()}};
    const ApiResponse reply = co_await m_direct.sendDirect(refresh);

    const Json &access = json::member(reply.data, "access");
    const Json &renewed = json::member(reply.data, "refresh");
    // The status must be exactly 200 (a 204 is refused). A rotated refresh token is optional, and
    // null keeps the stored one.
    if (reply.statusCode != 200 || !access.is_string() || !(renewed.is_null() || renewed.is_string()))
        throw RefreshFailed{};
    // Checked before and after saving, so a session that ended during the storage writes is
    // reported rather than treated as refreshed.
    if (!m_gate.holds(session))
        throw RefreshOutlivedItsSession{};
    const QString token = json::toQString(access.get<std::string>());
    co_await m_storage.saveAccessToken(token);
    if (renewed.is_string())
        co_await m_storage.saveRefreshToken(json::toQString(renewed.get<std::string>()));
    if (!m_gate.holds(session))
        throw RefreshOutlivedItsSession{};
    co_return token;
}

QCoro::Task<ErrorOutcome> AuthInterceptor::parkUntilRefreshed(ApiRequest request, TransportFailure failure)
{
    const quint64 session = *request.session;
    for (;;) {
        // Signals for other sessions are skipped; only a refresh of this request's own session
        // ends the wait.
        const quint64 refreshed = co_await qCoro(this, &AuthInterceptor::refreshFinished);
        if (refreshed == session)
            break;
    }
    if (!m_gate.holds(session))
        co_return ErrorOutcome::next(sessionEndedFailure(request));
    const auto token = co_await m_storage.getAccessToken();
    if (!m_gate.holds(session))
        co_return ErrorOutcome::next(sessionEndedFailure(request));
    // No token after the refresh means the refresh failed; the original 401 is passed on without
    // ending the session a second time.
    if (!token || token->isEmpty())
        co_return ErrorOutcome::next(std::move(failure));
    request.setHeader("Authorization", bearer(*token));
    try {
        co_return ErrorOutcome::resolve(co_await m_direct.sendDirect(request));
    } catch (...) {
    }
    co_return ErrorOutcome::next(std::move(failure));
}

// Returns at once if this session has already ended, so a late failure never signs out the session
// that followed.
QCoro::Task<> AuthInterceptor::endSession(quint64 session)
{
    if (!m_gate.holds(session))
        co_return;
    // Closed first: the store may take a while to forget the tokens, and
    // nothing may leave without them meanwhile.
    m_gate.close();
    // A failure to clear storage is ignored; the gate is already closed and the expiry event is
    // still raised.
    try {
        co_await m_storage.clearAuthData();
    } catch (...) {
    }
    authSessionExpiredController().raise();
}
