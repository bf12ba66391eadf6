/*
 * Persists the signed-in session's tokens, user and shop records, and per-shop offline sign-in
 * values as text entries of one StorageInterfacer. The default back end is a ProbedStorage: it
 * waits once per process for a keychain probe, then forwards every read, write and delete to the
 * encrypted store or the preferences store. Records are stored as JSON text and come back through
 * readRecord, which turns any unreadable value into nullopt. Per-shop entries use the shop id as a
 * key prefix.
 */
#include "core/services/SecureStorageService.h"

#include "core/services/PlatformSecureStorageImpl.h"
#include "core/services/SharedPrefsStorageImpl.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>
#include <QRegularExpression>

namespace {

// Per-shop keys put the id first: shop "s1" gives "s1_password_hash", which the preferences
// fallback stores as "secure_s1_password_hash".
QString passwordHashKey(const QString &shopId) { return shopId + QStringLiteral("_password_hash"); }
QString lastOnlineLoginKey(const QString &shopId) { return shopId + QStringLiteral("_last_online_login"); }
QString offlineUsernameKey(const QString &shopId) { return shopId + QStringLiteral("_offline_username"); }
QString offlineShopUsernameKey(const QString &shopId) { return shopId + QStringLiteral("_offline_shop_username"); }

// The largest instant a stored sign-in time may name, in milliseconds either
// side of the epoch (100,000,000 days).
constexpr qint64 kMaxEpochMs = 8'640'000'000'000'000LL;

// QtKeychain builds even without a working back end, so whether the encrypted
// store is usable is found out once per process by a probe.
QFuture<bool> keychainAvailable()
{
    // Holds the one shared future, so every caller after the first gets the same answer without a
    // second probe.
    static std::optional<QFuture<bool>> answer;
    if (!answer) {
        auto promise = std::make_shared<QPromise<bool>>();
        answer = promise->future();
        promise->start();
        [](std::shared_ptr<QPromise<bool>> promise) -> QCoro::Task<> {
            bool available = false;
            try {
                // Any exception from the probe counts as an unavailable keychain, so the future
                // still receives a result.
                available = co_await PlatformSecureStorageImpl().probe();
            } catch (...) {
            }
            promise->addResult(available);
            promise->finish();
        }(promise);
    }
    return *answer;
}

// Chooses its back end on first use from the probe's answer.
class ProbedStorage : public StorageInterfacer
{
public:
    explicit ProbedStorage(QString preferencesFile) : m_preferencesFile(std::move(preferencesFile)) {}

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        // Each operation first waits for the chosen back end, then forwards the call with its key
        // unchanged.
        StorageInterfacer *storage = co_await chosen();
        co_return co_await storage->read(key);
    }

    QCoro::Task<> write(QString key, QString value) override
    {
        StorageInterfacer *storage = co_await chosen();
        co_await storage->write(key, value);
    }

    QCoro::Task<> deleteKey(QString key) override
    {
        StorageInterfacer *storage = co_await chosen();
        co_await storage->deleteKey(key);
    }

private:
    QCoro::Task<StorageInterfacer *> chosen()
    {
        // The answer is awaited before m_chosen is tested. If two first calls both waited, the
        // first to resume creates the back end and the second reuses it.
        const bool keychain = co_await keychainAvailable();
        if (!m_chosen) {
            if (keychain)
                m_chosen = std::make_unique<PlatformSecureStorageImpl>();
            else
                m_chosen = std::make_unique<SharedPrefsStorageImpl>(m_preferencesFile);
        }
        co_return m_chosen.get();
    }

    QString m_preferencesFile;
    std::unique_ptr<StorageInterfacer> m_chosen;
};

template<class Record>
std::optional<Record> readRecord(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const auto parsed = json::parse(text->toUtf8());
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    // A throwing fromJson yields nullopt rather than an error, just like a failed parse or a JSON
    // value that is not an object.
    try {
        return Record::fromJson(*parsed);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

// The provider builds a service over the default probed back end.
const Provider<SecureStorageService> secureStorageServiceProvider(
    "secureStorageServiceProvider", [](ProviderContainer &) { return std::make_unique<SecureStorageService>(); });

// An empty preferences file name means the application's own preferences if the fallback is
// chosen.
SecureStorageService::SecureStorageService() : SecureStorageService(_createStorage()) {}

SecureStorageService::SecureStorageService(std::shared_ptr<StorageInterfacer> storage) : m_storage(std::move(storage))
{
}

std::shared_ptr<StorageInterfacer> SecureStorageService::_createStorage(QString preferencesFile)
{
    return std::make_shared<ProbedStorage>(std::move(preferencesFile));
}

QCoro::Task<> SecureStorageService::saveAccessToken(QString token)
{
    // Copying the shared pointer into the coroutine frame keeps the back end alive across the
    // await without reading through this afterwards. Every operation below does the same.
    const auto storage = m_storage;
    co_await storage->write(StorageKeys::accessToken, token);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getAccessToken()
{
    const auto storage = m_storage;
    co_return co_await storage->read(StorageKeys::accessToken);
}

QCoro::Task<> SecureStorageService::saveRefreshToken(QString token)
{
    const auto storage = m_storage;
    co_await storage->write(StorageKeys::refreshToken, token);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getRefreshToken()
{
    const auto storage = m_storage;
    co_return co_await storage->read(StorageKeys::refreshToken);
}

QCoro::Task<> SecureStorageService::clearTokens()
{
    const auto storage = m_storage;
    co_await storage->deleteKey(StorageKeys::accessToken);
    co_await storage->deleteKey(StorageKeys::refreshToken);
}

QCoro::Task<> SecureStorageService::saveUserData(UserModel user)
{
    const auto storage = m_storage;
    co_await storage->write(StorageKeys::userData, QString::fromUtf8(json::dump(user.toJson())));
}

QCoro::Task<std::optional<UserModel>> SecureStorageService::getUserData()
{
    const auto storage = m_storage;
    co_return readRecord<UserModel>(co_await storage->read(StorageKeys::userData));
}

QCoro::Task<> SecureStorageService::clearUserData()
{
    const auto storage = m_storage;
    co_await storage->deleteKey(StorageKeys::userData);
}

QCoro::Task<> SecureStorageService::saveShopData(ShopModel shop)
{
    const auto storage = m_storage;
    co_await storage->write(StorageKeys::shopData, QString::fromUtf8(json::dump(shop.toJson())));
}

QCoro::Task<std::optional<ShopModel>> SecureStorageService::getShopData()
{
    const auto storage = m_storage;
    co_return readRecord<ShopModel>(co_await storage->read(StorageKeys::shopData));
}

QCoro::Task<> SecureStorageService::clearShopData()
{
    const auto storage = m_storage;
    co_await storage->deleteKey(StorageKeys::shopData);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getShopId()
{
    const auto storage = m_storage;
    const auto shop = readRecord<ShopModel>(co_await storage->read(StorageKeys::shopData));
    // The id comes from the stored shop record, so an absent or unreadable record gives nullopt.
    co_return shop ? std::optional<QString>(shop->id) : std::nullopt;
}

QCoro::Task<> SecureStorageService::clearAuthData()
{
    // A service on the frame, over the same back end, runs the three clears, so nothing is read
    // through this after the first await. They run in order, and a throw stops the later clears.
    SecureStorageService self(m_storage);
    co_await self.clearTokens();
    co_await self.clearUserData();
    co_await self.clearShopData();
}

QCoro::Task<> SecureStorageService::savePasswordHash(QString shopId, QString hash)
{
    const auto storage = m_storage;
    co_await storage->write(passwordHashKey(shopId), hash);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getPasswordHash(QString shopId)
{
    const auto storage = m_storage;
    co_return co_await storage->read(passwordHashKey(shopId));
}

QCoro::Task<> SecureStorageService::saveLastOnlineLogin(QString shopId)
{
    const auto storage = m_storage;
    // The time is written as decimal epoch milliseconds, the form getLastOnlineLogin parses back.
    co_await storage->write(lastOnlineLoginKey(shopId), QString::number(Clock::nowMs()));
}

QCoro::Task<std::optional<QDateTime>> SecureStorageService::getLastOnlineLogin(QString shopId)
{
    const auto storage = m_storage;
    const auto text = co_await storage->read(lastOnlineLoginKey(shopId));
    // Only an optional sign followed by digits passes: "-5" is kept, while "12abc", " 12", "1e3"
    // and an empty text give nullopt.
    static const QRegularExpression decimalInteger(QStringLiteral("^[+-]?[0-9]+$"));
    if (!text || !decimalInteger.match(*text).hasMatch())
        co_return std::nullopt;
    bool ok = false;
    const qint64 ms = text->toLongLong(&ok);
    // ok is false when the digits overflow qint64. A value that fits but passes the bound, such as
    // 9,000,000,000,000,000,000, is refused too.
    if (!ok || ms > kMaxEpochMs || ms < -kMaxEpochMs)
        co_return std::nullopt;
    co_return QDateTime::fromMSecsSinceEpoch(ms);
}

QCoro::Task<bool> SecureStorageService::isOfflineLoginValid(QString shopId)
{
    SecureStorageService self(m_storage);
    const auto last = co_await self.getLastOnlineLogin(shopId);
    if (!last)
        co_return false;
    // The check is strictly before: with a validity of 7 days and a last sign-in at 10:00, 10:00
    // seven days later is already invalid. A missing or unreadable time also counts as invalid.
    co_return Clock::now() < last->addMSecs(AppDurations::current().offlineLoginValidity.count());
}

QCoro::Task<> SecureStorageService::saveOfflineUsername(QString shopId, QString username)
{
    const auto storage = m_storage;
    co_await storage->write(offlineUsernameKey(shopId), username);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getOfflineUsername(QString shopId)
{
    const auto storage = m_storage;
    co_return co_await storage->read(offlineUsernameKey(shopId));
}

QCoro::Task<> SecureStorageService::saveOfflineShopUsername(QString shopId, QString shopUsername)
{
    const auto storage = m_storage;
    co_await storage->write(offlineShopUsernameKey(shopId), shopUsername);
}

QCoro::Task<std::optional<QString>> SecureStorageService::getOfflineShopUsername(QString shopId)
{
    const auto storage = m_storage;
    co_return co_await storage->read(offlineShopUsernameKey(shopId));
}
