#pragma once

#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/services/StorageInterfacer.h"
#include "core/state/ProviderContainer.h"

#include <QDateTime>

#include <memory>
#include <optional>

namespace StorageKeys {
inline constexpr const char *accessToken = "access_token";
inline constexpr const char *refreshToken = "refresh_token";
inline constexpr const char *userData = "user_data";
inline constexpr const char *shopData = "shop_data";
} // namespace StorageKeys

// The credentials of a signed-in member of staff, kept across runs: tokens,
// the user and shop records, and per shop the values offline sign-in checks.
// Stateless over one back end; every instance addresses the same entries.
// Each operation holds the back end itself, so a task may outlive the service.
class SecureStorageService
{
public:
    // Over _createStorage().
    SecureStorageService();
    explicit SecureStorageService(std::shared_ptr<StorageInterfacer> storage);

    // The encrypted store when a probe shows it works, else the preferences
    // store ("secure_" keys, tokens in memory only). The probe runs once per
    // process, on the first operation. preferencesFile: see SharedPrefsStorageImpl.
    static std::shared_ptr<StorageInterfacer> _createStorage(QString preferencesFile = {});

    QCoro::Task<> saveAccessToken(QString token);
    QCoro::Task<std::optional<QString>> getAccessToken();
    QCoro::Task<> saveRefreshToken(QString token);
    QCoro::Task<std::optional<QString>> getRefreshToken();
    QCoro::Task<> clearTokens();

    QCoro::Task<> saveUserData(UserModel user);
    // nullopt when absent or when the stored text is not a readable user.
    QCoro::Task<std::optional<UserModel>> getUserData();
    QCoro::Task<> clearUserData();

    QCoro::Task<> saveShopData(ShopModel shop);
    QCoro::Task<std::optional<ShopModel>> getShopData();
    QCoro::Task<> clearShopData();
    QCoro::Task<std::optional<QString>> getShopId();

    // Tokens, user and shop; the per-shop offline values stay.
    QCoro::Task<> clearAuthData();

    QCoro::Task<> savePasswordHash(QString shopId, QString hash);
    QCoro::Task<std::optional<QString>> getPasswordHash(QString shopId);
    // Stores the current time (Clock) as epoch milliseconds.
    QCoro::Task<> saveLastOnlineLogin(QString shopId);
    // Local time; nullopt when absent or not a decimal integer in range.
    QCoro::Task<std::optional<QDateTime>> getLastOnlineLogin(QString shopId);
    // True while now is before the last online sign-in plus offlineLoginValidity.
    QCoro::Task<bool> isOfflineLoginValid(QString shopId);
    QCoro::Task<> saveOfflineUsername(QString shopId, QString username);
    QCoro::Task<std::optional<QString>> getOfflineUsername(QString shopId);
    QCoro::Task<> saveOfflineShopUsername(QString shopId, QString shopUsername);
    QCoro::Task<std::optional<QString>> getOfflineShopUsername(QString shopId);

private:
    std::shared_ptr<StorageInterfacer> m_storage;
};

// The one instance the session holder and the backend client share.
extern const Provider<SecureStorageService> secureStorageServiceProvider;
