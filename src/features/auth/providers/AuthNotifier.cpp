/*
 * Moves the sign-in state between its cases, publishing each change through StateNotifier, and
 * keeps storage, the per-shop database and the session gate in step. At start-up it trusts a
 * stored session at once and checks its token in the background. Without stored user or shop data,
 * it verifies or refreshes the token and fetches what is missing. Online sign-in saves the tokens
 * and, per shop, a salted password hash and the usernames, which offline sign-in checks later
 * without the network. Each change into a signed-in state opens the gate through the changed
 * watcher, and sign-out closes the gate, the database and the stored tokens. Each successful
 * sign-in starts offline sync.
 */
#include "features/auth/providers/AuthNotifier.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/Connectivity.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"
#include "core/utils/AppDurations.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/TaskTimeout.h"
#include "features/auth/services/AuthService.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QPointer>

namespace {

// Marks hashes made by _hashPassword; a stored hash without it is compared with
// _legacyHashPassword.
const QString currentHashPrefix = QStringLiteral("pbkdf2:");

// Rejects a token that is not a JSON string with FormatException, which each caller turns into an
// error state.
QString tokenText(const Json &token, const char *name)
{
    if (!token.is_string())
        throw FormatException(QStringLiteral("The %1 token is not text").arg(QLatin1String(name)));
    return json::toQString(token.get<std::string>());
}

std::chrono::milliseconds sessionCheckLimit()
{
    // Read on each call, so every await uses the limit configured at that moment.
    return AppDurations::current().sessionCheckTimeout;
}

} // namespace

AuthNotifier::AuthNotifier(AuthService &authService, SecureStorageService &storage, SessionGate &sessionGate,
                           std::function<void()> onSignedOut, QObject *parent)
    : StateNotifier<AuthState>(AuthState::initial(), parent), m_authService(authService), m_storage(storage),
      m_sessionGate(sessionGate), m_onSignedOut(std::move(onSignedOut))
{
    // The first watcher: the gate is open before a page of the new session asks for anything.
    connect(this, &ProviderHolder::changed, this, &AuthNotifier::_openGateWhenSignedIn);
    // The task runs until its first await, so the constructor returns with the state already
    // loading.
    _checkAuthStatus();
}

// Only a sign-in opens it: a session that ended while its state still reads
// signed in (the interceptor closes the gate first) stays shut until then.
void AuthNotifier::_openGateWhenSignedIn()
{
    // m_signedIn holds the previous reading, so the gate opens only on the change from not signed
    // in to signed in, not on later signed-in states such as a new shop location.
    const bool signedIn = state().user().has_value();
    if (signedIn && !m_signedIn)
        m_sessionGate.open();
    m_signedIn = signedIn;
}

// --- start-up check

QCoro::Task<> AuthNotifier::_checkAuthStatus()
{
    // The notifier may be destroyed while the check waits on storage; self then reads null and the
    // later steps stop before touching state.
    QPointer<AuthNotifier> self(this);
    setState(AuthState::loading());
    std::optional<AuthState> next;
    try {
        const auto accessToken = co_await m_storage.getAccessToken();
        // No token, or an empty one, means nobody is signed in; nothing is cleared.
        if (!accessToken || accessToken->isEmpty()) {
            if (self)
                setState(AuthState::unauthenticated());
            co_return;
        }
        const auto user = co_await m_storage.getUserData();
        const auto shop = co_await m_storage.getShopData();
        // With both stored, the session is accepted offline at once, and the token is checked only
        // afterwards.
        if (user && shop) {
            // The shop's database opens before the state changes, so watchers that react to the
            // sign-in find it ready.
            DatabaseHelper::instance().initializeForShop(shop->id);
            const auto refreshToken = co_await m_storage.getRefreshToken();
            if (!self)
                co_return;
            setState(AuthState::authenticated(*user, *shop, *accessToken, refreshToken));
            OfflineSyncService::instance().syncAfterSignIn();
            _verifyTokenInBackground(*accessToken);
            co_return;
        }
        // Any exception in the steps above leaves next empty and falls through to clearing.
        next = co_await _restoreSession(*accessToken, shop);
    } catch (...) {
    }
    if (!next) {
        // Every failure of the check ends signed out with the stored sign-in gone.
        try {
            // Clearing is best effort; the state still ends unauthenticated if it fails.
            co_await m_storage.clearAuthData();
        } catch (...) {
        }
        next = AuthState::unauthenticated();
    }
    if (!self)
        co_return;
    setState(*next);
    // Restoring may end signed in, and only then does sync start.
    if (next->user())
        OfflineSyncService::instance().syncAfterSignIn();
}

// With a token but no stored user or shop: verify or refresh the token, then
// fetch the user and, when needed, the shop. Throws on any failure.
QCoro::Task<AuthState> AuthNotifier::_restoreSession(QString accessToken, std::optional<ShopModel> shop)
{
    // withTimeout gives nullopt when the limit passes, so a timed-out check is treated like a
    // rejected token and goes on to a refresh.
    const auto verified = co_await withTimeout(m_authService.verifyToken(accessToken), sessionCheckLimit());
    if (!verified.value_or(false)) {
        const auto refreshToken = co_await m_storage.getRefreshToken();
        if (!refreshToken || refreshToken->isEmpty())
            throw AppException(QStringLiteral("No refresh token"));
        const auto renewed = co_await withTimeout(m_authService.refreshToken(*refreshToken), sessionCheckLimit());
        if (!renewed)
            throw AppException(QStringLiteral("Token refresh timed out"));
        // The renewed pair replaces the stored tokens before the user is fetched.
        co_await m_storage.saveAccessToken(renewed->accessToken);
        co_await m_storage.saveRefreshToken(renewed->refreshToken);
    }

    const auto fetchedUser = co_await withTimeout(m_authService.getCurrentUser(), sessionCheckLimit());
    if (!fetchedUser)
        throw AppException(QStringLiteral("Fetching the user timed out"));
    // The fetched user is stored, so the next start-up can take the fast path if the shop is
    // stored too.
    co_await m_storage.saveUserData(*fetchedUser);

    // A missing shop is taken from the profile's shop member. Failures in this step are swallowed,
    // so it ends with either a shop or the No shop exception below.
    if (!shop) {
        try {
            const auto profile = co_await m_authService.getProfile();
            const Json &shopJson = profile ? json::member(*profile, "shop") : Json();
            if (shopJson.is_object()) {
                shop = ShopModel::fromJson(shopJson);
                try {
                    // A failed save still keeps the fetched shop for this session.
                    co_await m_storage.saveShopData(*shop);
                } catch (...) {
                }
            }
        } catch (...) {
        }
    }
    if (!shop)
        throw AppException(QStringLiteral("No shop"));

    DatabaseHelper::instance().initializeForShop(shop->id);
    const auto refreshToken = co_await m_storage.getRefreshToken();
    // The stored access token is preferred, since a refresh above replaced it; the argument is
    // only the fallback.
    const auto storedAccess = co_await m_storage.getAccessToken();
    co_return AuthState::authenticated(*fetchedUser, *shop, storedAccess.value_or(accessToken), refreshToken);
}

// Only the backend's refusal ends the restored session; no answer (no
// network, a refused connection, a server error, slower than the limit)
// keeps it, and a shop without a connection goes on selling. The answer
// belongs to the restored session: after it ended, it signs nobody out.
QCoro::Task<> AuthNotifier::_verifyTokenInBackground(QString accessToken)
{
    QPointer<AuthNotifier> self(this);
    const quint64 session = m_sessionGate.session();
    try {
        // Exceptions and timeouts are swallowed, so only a Refused answer can sign out.
        const auto check = co_await withTimeout(m_authService.checkToken(accessToken), sessionCheckLimit());
        // holds(session) checks that the gate still carries the session read before the await. A
        // sign-out and a new sign-in in between change it, so the late answer is dropped.
        if (self && check == TokenCheck::Refused && m_sessionGate.holds(session))
            co_await logout();
    } catch (...) {
    }
}

// --- sign-in

QCoro::Task<> AuthNotifier::login(QString shopUsername, QString username, QString password)
{
    setState(AuthState::loading());
    bool online = false;
    try {
        // A failed connectivity check shows as an error state and no sign-in is tried.
        online = co_await _isOnline();
    } catch (...) {
        setState(AuthState::error(getErrorMessage(std::current_exception())));
        co_return;
    }
    if (online)
        co_await _loginOnline(shopUsername, username, password);
    else
        co_await _loginOffline(shopUsername, username, password);
}

QCoro::Task<bool> AuthNotifier::_isOnline()
{
    const QStringList kinds = co_await Connectivity::instance().checkConnectivity();
    co_return Connectivity::isConnected(kinds);
}

QCoro::Task<> AuthNotifier::_loginOnline(QString shopUsername, QString username, QString password)
{
    try {
        const AuthResult result = co_await m_authService.login(shopUsername, username, password);
        // Both tokens are checked before anything is stored, so a malformed answer leaves storage
        // as it was.
        const QString accessToken = tokenText(result.accessToken, "access");
        const QString refreshToken = tokenText(result.refreshToken, "refresh");
        DatabaseHelper::instance().initializeForShop(result.shop.id);
        co_await _saveSession(result.user, result.shop, accessToken, refreshToken);

        const QString shopId = result.shop.id;
        // These four per-shop values are what _offlineSession checks later; saveLastOnlineLogin
        // sets the time that isOfflineLoginValid measures from.
        co_await m_storage.savePasswordHash(shopId, _hashPassword(password, shopId));
        co_await m_storage.saveLastOnlineLogin(shopId);
        co_await m_storage.saveOfflineUsername(shopId, username);
        co_await m_storage.saveOfflineShopUsername(shopId, shopUsername);
        // Any exception above, a failed storage write included, ends in an error state, and sync
        // starts only after success.
        setState(AuthState::authenticated(result.user, result.shop, accessToken, refreshToken));
    } catch (...) {
        setState(AuthState::error(getErrorMessage(std::current_exception())));
        co_return;
    }
    OfflineSyncService::instance().syncAfterSignIn();
}

QCoro::Task<> AuthNotifier::_loginOffline(QString shopUsername, QString username, QString password)
{
    std::optional<AuthState> next;
    try {
        next = co_await _offlineSession(shopUsername, username, password);
    } catch (...) {
        // Unexpected exceptions get this prefix; the expected refusals come back as ready-made
        // error states.
        next = AuthState::error(QStringLiteral("Offline login failed: ")
                                + getErrorMessage(std::current_exception()));
    }
    setState(*next);
    if (next->user())
        OfflineSyncService::instance().syncAfterSignIn();
}

// The session offline sign-in opens, or the error of the first check that fails.
QCoro::Task<AuthState> AuthNotifier::_offlineSession(QString shopUsername, QString username, QString password)
{
    const auto shop = co_await m_storage.getShopData();
    if (!shop)
        co_return AuthState::error(QStringLiteral("No offline data available. Please login online first."));
    const QString shopId = shop->id;
    // Each failed check returns an error state instead of throwing. The order fixes which reason
    // is shown: shop data, shop username, username, expiry, stored hash, password, then user.
    if (co_await m_storage.getOfflineShopUsername(shopId) != shopUsername)
        co_return AuthState::error(QStringLiteral("Shop username does not match stored credentials."));
    if (co_await m_storage.getOfflineUsername(shopId) != username)
        co_return AuthState::error(QStringLiteral("Username does not match stored credentials."));
    if (!co_await m_storage.isOfflineLoginValid(shopId))
        co_return AuthState::error(QStringLiteral("Offline login expired. Please connect to internet and login "
                                                  "again. Offline login is valid for 7 days."));
    const auto storedHash = co_await m_storage.getPasswordHash(shopId);
    if (!storedHash)
        co_return AuthState::error(QStringLiteral("No offline credentials stored. Please login online first."));
    if (!_verifyPasswordHash(password, shopId, *storedHash))
        co_return AuthState::error(QStringLiteral("Invalid password."));
    // A correct password against a legacy hash is stored again in the current form, so the hash is
    // upgraded on first use.
    if (!storedHash->startsWith(currentHashPrefix))
        co_await m_storage.savePasswordHash(shopId, _hashPassword(password, shopId));
    const auto user = co_await m_storage.getUserData();
    if (!user)
        co_return AuthState::error(QStringLiteral("No user data available. Please login online first."));

    const auto accessToken = co_await m_storage.getAccessToken();
    const auto refreshToken = co_await m_storage.getRefreshToken();
    DatabaseHelper::instance().initializeForShop(shopId);
    // An offline session may carry an empty access token when none was stored.
    co_return AuthState::authenticated(*user, *shop, accessToken.value_or(QString()), refreshToken);
}

QCoro::Task<> AuthNotifier::_saveSession(const UserModel &user, const ShopModel &shop, const QString &accessToken,
                                         const QString &refreshToken)
{
    // Written in order, tokens first; a failure midway leaves the earlier values stored and the
    // error propagates to the caller.
    co_await m_storage.saveAccessToken(accessToken);
    co_await m_storage.saveRefreshToken(refreshToken);
    co_await m_storage.saveUserData(user);
    co_await m_storage.saveShopData(shop);
}

// --- password hashes

QString AuthNotifier::_hashPassword(const QString &password, const QString &shopId)
{
    // The salt is a fixed prefix followed by the shop id, so the same password hashes differently
    // for each shop.
    const QByteArray salt = QStringLiteral("kestrel_vaults:").toUtf8() + shopId.toUtf8();
    // PBKDF2 with SHA-256, 100000 iterations and a 32-byte key, stored as the prefix followed by
    // Base64.
    const QByteArray key =
        QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, 100000, 32);
    return currentHashPrefix + QString::fromLatin1(key.toBase64());
}

QString AuthNotifier::_legacyHashPassword(const QString &password, const QString &shopId)
{
    // One SHA-256 over the password, a colon and the shop id, in hex, with no prefix.
    const QByteArray input = password.toUtf8() + ':' + shopId.toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(input, QCryptographicHash::Sha256).toHex());
}

bool AuthNotifier::_verifyPasswordHash(const QString &password, const QString &shopId, const QString &storedHash)
{
    // The prefix selects the scheme, and the full encoded strings are compared.
    if (storedHash.startsWith(currentHashPrefix))
        return _hashPassword(password, shopId) == storedHash;
    return _legacyHashPassword(password, shopId) == storedHash;
}

// --- registration, sign-out, shop position, errors

QCoro::Task<> AuthNotifier::registerAccount(QString shopUsername, QString username, QString email,
                                            QString firstName, QString lastName, QString password,
                                            QString phoneNumber)
{
    setState(AuthState::loading());
    try {
        const AuthResult result = co_await m_authService.registerAccount(shopUsername, username, email, firstName,
                                                                         lastName, password, phoneNumber);
        const QString accessToken = tokenText(result.accessToken, "access");
        const QString refreshToken = tokenText(result.refreshToken, "refresh");
        // The new shop works in its own file from the start, as after a sign-in.
        DatabaseHelper::instance().initializeForShop(result.shop.id);
        co_await _saveSession(result.user, result.shop, accessToken, refreshToken);
        // No offline hash or usernames are saved here, so offline sign-in waits for a first online
        // sign-in.
        setState(AuthState::authenticated(result.user, result.shop, accessToken, refreshToken));
    } catch (...) {
        setState(AuthState::error(getErrorMessage(std::current_exception())));
    }
}

QCoro::Task<> AuthNotifier::logout()
{
    // Queued writes wait for the next sign-in rather than the backend's answer.
    OfflineSyncService::instance().stopForSignOut();
    try {
        // Backend sign-out is best effort: any failure is ignored, and local sign-out always
        // follows.
        const auto refreshToken = co_await m_storage.getRefreshToken();
        co_await m_authService.logout(refreshToken);
    } catch (...) {
    }
    co_await _signOutLocally();
}

QCoro::Task<> AuthNotifier::forceLogout()
{
    // Skips the backend call and goes straight to the local sign-out.
    OfflineSyncService::instance().stopForSignOut();
    co_await _signOutLocally();
}

// The per-shop offline values stay so the shop can sign in offline again.
QCoro::Task<> AuthNotifier::_signOutLocally()
{
    // The gate closes first, so requests of the ending session are cut off before the database and
    // tokens go.
    m_sessionGate.close();
    DatabaseHelper::instance().closeDatabase();
    co_await m_storage.clearAuthData();
    try {
        // Only queued requests of the auth kind are dropped; a failure here does not stop the
        // sign-out.
        OfflineQueueService::instance().clearAuthRequests();
    } catch (...) {
    }
    setState(AuthState::unauthenticated());
    // The callback runs after the state already reads unauthenticated.
    if (m_onSignedOut)
        m_onSignedOut();
}

QCoro::Task<> AuthNotifier::updateShopLocation(double latitude, double longitude)
{
    // A copy of the authenticated case, or nullopt in any other state.
    const auto session = state().mapOrNull<AuthState::Authenticated>(
        {.authenticated = [](const AuthState::Authenticated &a) { return a; }});
    if (!session)
        throw AppException(QStringLiteral("Not authenticated"));
    const ShopModel shop = co_await m_authService.updateShopLocation(latitude, longitude);
    co_await m_storage.saveShopData(shop);
    // The user and tokens come from the copy taken before the await, with only the shop replaced.
    setState(AuthState::authenticated(session->user, shop, session->accessToken, session->refreshToken));
}

QCoro::Task<> AuthNotifier::replaceOfflinePassword(QString newPassword)
{
    const auto session = state().mapOrNull<AuthState::Authenticated>(
        {.authenticated = [](const AuthState::Authenticated &a) { return a; }});
    if (!session)
        co_return;
    const QString shopId = session->shop.id;
    // Replaces only an existing offline hash; a shop that never stored one still has none.
    if (co_await m_storage.getPasswordHash(shopId))
        co_await m_storage.savePasswordHash(shopId, _hashPassword(newPassword, shopId));
}

void AuthNotifier::clearError()
{
    // True only in the error case; every other state falls to orElse.
    const bool isError = state().maybeWhen<bool>({.error = [](const QString &) { return true; }},
                                                 [] { return false; });
    // Leaving an error always lands on unauthenticated, never back on an earlier signed-in state.
    if (isError)
        setState(AuthState::unauthenticated());
}
