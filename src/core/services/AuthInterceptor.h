#pragma once

#include "core/services/ApiClient.h"
#include "core/services/Interceptor.h"

#include <QObject>

class SecureStorageService;
class SessionGate;

// Puts the bearer token, the shop id and an idempotency key on requests to
// our backend, and cures a 401 with one token refresh shared by every
// request refused meanwhile. While the session gate is closed only the
// signed-out calls may leave for our backend.
class AuthInterceptor : public QObject, public Interceptor
{
    Q_OBJECT
public:
    // owner: the client this hook belongs to (its base address decides which
    // requests may carry the token).
    AuthInterceptor(SecureStorageService &storage, const SessionGate &gate, const ApiClient &owner);

    QCoro::Task<> onRequest(ApiRequest &request) override;
    QCoro::Task<ErrorOutcome> onError(const ApiRequest &request, TransportFailure failure) override;

    static bool isSignInCall(const QUrl &url);
    // A call made while nobody is signed in: a sign-in call or a password reset.
    static bool isSignedOutCall(const QUrl &url);

Q_SIGNALS:
    // Emitted when a refresh ends; parked requests then try again.
    void refreshFinished();

private:
    QCoro::Task<ErrorOutcome> refreshAndResend(ApiRequest request, TransportFailure failure, QString refreshToken);
    QCoro::Task<ErrorOutcome> parkUntilRefreshed(ApiRequest request, TransportFailure failure);
    QCoro::Task<QString> requestNewAccessToken(const QString &refreshToken);
    QCoro::Task<> endSession();

    SecureStorageService &m_storage;
    const SessionGate &m_gate;
    const ApiClient &m_owner;
    ApiClient m_direct; // no interceptors: the refresh call and re-sends
    bool m_refreshing = false;
};
