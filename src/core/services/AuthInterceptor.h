#pragma once

#include "core/services/ApiClient.h"
#include "core/services/Interceptor.h"

#include <QObject>

class SecureStorageService;
class SessionGate;

// Puts the bearer token, the shop id and an idempotency key on requests to
// our backend, and cures a 401 with one token refresh shared by every
// request of the session refused meanwhile. While the session gate is closed
// only the signed-out calls may leave for our backend.
//
// A request belongs to the session it left in: once that session has ended,
// its 401 is neither refreshed nor re-sent, and it fails as a quiet
// cancellation. Nothing of an ended session touches the next one's tokens.
class AuthInterceptor : public QObject, public Interceptor
{
    Q_OBJECT
public:
    // owner: the client this hook belongs to (its base address decides which
    // requests may carry the token).
    AuthInterceptor(SecureStorageService &storage, SessionGate &gate, const ApiClient &owner);

    QCoro::Task<> onRequest(ApiRequest &request) override;
    QCoro::Task<ErrorOutcome> onError(const ApiRequest &request, TransportFailure failure) override;

    static bool isSignInCall(const QUrl &url);
    // A call made while nobody is signed in: a sign-in call or a password reset.
    static bool isSignedOutCall(const QUrl &url);

Q_SIGNALS:
    // Emitted when a refresh of that session ends; its parked requests then try again.
    void refreshFinished(quint64 session);

private:
    // True while the session the request left in is the open one.
    bool sessionHolds(const ApiRequest &request) const;
    QCoro::Task<ErrorOutcome> refreshAndResend(ApiRequest request, TransportFailure failure, QString refreshToken);
    QCoro::Task<ErrorOutcome> parkUntilRefreshed(ApiRequest request, TransportFailure failure);
    QCoro::Task<QString> requestNewAccessToken(const QString &refreshToken, quint64 session);
    // Closes the gate before the sign-in data goes, unless that session has already ended.
    QCoro::Task<> endSession(quint64 session);

    SecureStorageService &m_storage;
    SessionGate &m_gate;
    const ApiClient &m_owner;
    ApiClient m_direct; // no interceptors: the refresh call and re-sends
    std::optional<quint64> m_refreshingSession; // the session whose token is being refreshed
};
