#pragma once

#include "core/state/ProviderHolder.h"
#include "features/auth/models/AuthState.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class AuthService;
class SecureStorageService;
class SessionGate;

// Holds the one sign-in state and owns every change of it: the start-up
// check of the stored sign-in, online and offline sign-in, registration,
// sign-out, the shop's position and the clearing of an error. A sign-in
// that opens a shop's store asks the synchroniser to replay its queue.
// Every sign-in opens the session gate; every sign-out closes it first,
// before anything of the session goes.
class AuthNotifier : public StateNotifier<AuthState>
{
public:
    // Starts the start-up check at once (state loading until it ends).
    // onSignedOut runs after every sign-out, forced or not, has ended the
    // session (the container's dropShopData in the app).
    AuthNotifier(AuthService &authService, SecureStorageService &storage, SessionGate &sessionGate,
                 std::function<void()> onSignedOut = {}, QObject *parent = nullptr);

    QCoro::Task<> login(QString shopUsername, QString username, QString password);
    // Creates the account and signs in; phoneNumber may be empty.
    QCoro::Task<> registerAccount(QString shopUsername, QString username, QString email, QString firstName,
                                  QString lastName, QString password, QString phoneNumber);
    // Tells the backend, then signs out locally whatever it answered.
    QCoro::Task<> logout();
    // Signs out locally without the server call.
    QCoro::Task<> forceLogout();
    // Fails with "Not authenticated" unless signed in; a failure of the
    // request or of saving leaves the state unchanged.
    QCoro::Task<> updateShopLocation(double latitude, double longitude);
    // An error state becomes unauthenticated; any other state stays.
    void clearError();
    // After the backend accepted a new password: the signed-in shop's stored
    // offline password hash, when there is one, becomes the new password's,
    // so the old password no longer opens the till offline.
    QCoro::Task<> replaceOfflinePassword(QString newPassword);

private:
    QCoro::Task<> _checkAuthStatus();
    QCoro::Task<AuthState> _restoreSession(QString accessToken, std::optional<ShopModel> shop);
    QCoro::Task<> _verifyTokenInBackground(QString accessToken);
    QCoro::Task<bool> _isOnline();
    QCoro::Task<> _loginOnline(QString shopUsername, QString username, QString password);
    QCoro::Task<> _loginOffline(QString shopUsername, QString username, QString password);
    QCoro::Task<AuthState> _offlineSession(QString shopUsername, QString username, QString password);
    QCoro::Task<> _saveSession(const UserModel &user, const ShopModel &shop, const QString &accessToken,
                               const QString &refreshToken);
    QCoro::Task<> _signOutLocally();
    void _openGateWhenSignedIn();

    static QString _hashPassword(const QString &password, const QString &shopId);
    static QString _legacyHashPassword(const QString &password, const QString &shopId);
    static bool _verifyPasswordHash(const QString &password, const QString &shopId, const QString &storedHash);

    AuthService &m_authService;
    SecureStorageService &m_storage;
    SessionGate &m_sessionGate;
    std::function<void()> m_onSignedOut;
    bool m_signedIn = false;
};
