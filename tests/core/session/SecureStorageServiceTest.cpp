/*
 * Exercises SecureStorageService over two back ends. One is a real SharedPrefsStorageImpl writing
 * an INI file in a per-test temporary directory. The other is FakeStorage, whose entries, journal
 * and failure members let a test seed raw values, read back the order of calls and force errors.
 * Every service call is a coroutine task resolved with testing::await. init installs a ManualClock
 * as the global Clock, so sign-in times are fixed and can be advanced, and cleanup removes it
 * again. The cases check that tokens stay out of the file, that offline sign-in expires at the
 * configured validity, that unreadable values read as absent, and that back-end failures surface
 * as AppException.
 */
#include "SessionFixtures.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SharedPrefsStorageImpl.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "support/Await.h"
#include "support/FakeStorage.h"
#include "support/TestRunner.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using testing::await;

namespace {

// kShop equals the shop id in the fixture replies. kOtherShop gives a second per-shop key space,
// so a value saved for one shop must not answer for the other.
const QString kShop = QStringLiteral("s-1");
const QString kOtherShop = QStringLiteral("s-2");

} // namespace

class SecureStorageServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Kept as a shared pointer so a test can advance the same clock that Clock::setInstance
    // installed globally.
    std::shared_ptr<ManualClock> m_clock;

    // init recreates m_dir for every test, so each test starts with a prefs file that does not yet
    // exist.
    QString prefsFile() const { return m_dir->filePath(QStringLiteral("prefs.ini")); }
    // A fresh instance over the preferences back end, as each caller builds its own.
    SecureStorageService prefsService() const
    {
        // Every call gives the service its own SharedPrefsStorageImpl over the same file, so
        // reading through a second instance shows the values come from storage and not from a
        // service object's fields.
        return SecureStorageService(std::make_shared<SharedPrefsStorageImpl>(prefsFile()));
    }
    QByteArray prefsFileBytes() const
    {
        QFile file(prefsFile());
        // Returns an empty array when the file cannot be opened. The raw bytes let a test search
        // for token text anywhere in the file, not only under the keys it expects.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // A fixed UTC start time keeps Clock::now unchanged between a save and the read that
        // compares against it.
        m_clock = std::make_shared<ManualClock>(QDateTime(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC));
        Clock::setInstance(m_clock);
        // Without this, tokens saved by one test would still be readable in the next, even though
        // its prefs file is new.
        await(prefsService().clearTokens()); // tokens of the fallback live for the whole process
    }

    // Drops the installed ManualClock so it is not seen after this test.
    void cleanup() { Clock::setInstance(nullptr); }

    // Records are stored as the models' JSON text under secure_ keys. Tokens are checked twice: by
    // key, and by scanning the raw file bytes, so they cannot appear under some other key either.
    void preferencesBackEndKeepsRecordsButNeverTokens()
    {
        const UserModel user = UserModel::fromJson(replyUserJson());
        const ShopModel shop = ShopModel::fromJson(replyShopJson());
        auto writer = prefsService();
        await(writer.saveAccessToken(QStringLiteral("access-token-A")));
        await(writer.saveRefreshToken(QStringLiteral("refresh-token-B")));
        await(writer.saveUserData(user));
        await(writer.saveShopData(shop));

        QSettings file(prefsFile(), QSettings::IniFormat);
        // The stored text must equal json::dump of toJson, so the file holds exactly the model's
        // own serialisation.
        QCOMPARE(file.value("secure_user_data").toString(), QString::fromUtf8(json::dump(user.toJson())));
        QCOMPARE(file.value("secure_shop_data").toString(), QString::fromUtf8(json::dump(shop.toJson())));
        QVERIFY(!file.contains("secure_access_token"));
        QVERIFY(!file.contains("secure_refresh_token"));
        QVERIFY(!prefsFileBytes().contains("access-token-A"));
        QVERIFY(!prefsFileBytes().contains("refresh-token-B"));

        auto reader = prefsService(); // another instance in the same run
        // The tokens are absent from the file yet still readable through a fresh instance, which
        // is the process-wide fallback the init comment refers to.
        QCOMPARE(await(reader.getAccessToken()), std::optional<QString>("access-token-A"));
        QCOMPARE(await(reader.getRefreshToken()), std::optional<QString>("refresh-token-B"));
        QVERIFY(await(reader.getUserData()) == user);
        QVERIFY(await(reader.getShopData()) == shop);
        // "s-1" is the shop id in the saved fixtures.
        QCOMPARE(await(reader.getShopId()), std::optional<QString>("s-1"));
    }

    // Before any save the token reads as nullopt, because init cleared it. After saving an empty
    // QString it reads as a present empty value, so emptiness and absence stay distinct.
    void emptyAccessTokenIsNotAbsent()
    {
        auto service = prefsService();
        QCOMPARE(await(service.getAccessToken()), std::nullopt);
        await(service.saveAccessToken(QString()));
        QCOMPARE(await(service.getAccessToken()), std::optional<QString>(QString()));
    }

    void offlineLoginIsValidForSevenDays_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<bool>("valid");
        // The boundary rows derive from the configured validity rather than a fixed constant. The
        // rows expect validity strictly below it: week - 1000 ms is valid, while exactly week is
        // not.
        const qint64 week = AppDurations::current().offlineLoginValidity.count();
        QTest::newRow("just signed in") << qint64(0) << true;
        // The LL suffix makes the product 64-bit: 6 * 24 * 3600 = 518400, times 1000 gives
        // 518,400,000 ms. This row assumes the validity is longer than six days.
        QTest::newRow("six days later") << 6 * 24 * 3600 * 1000LL << true;
        QTest::newRow("one second before seven days") << week - 1000 << true;
        QTest::newRow("at seven days") << week << false;
        QTest::newRow("after seven days") << week + 1 << false;
    }

    void offlineLoginIsValidForSevenDays()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(bool, valid);
        auto service = prefsService();
        // saveLastOnlineLogin stores the current Clock time for this shop only. kOtherShop never
        // gets a save here, so it must report false.
        await(service.saveLastOnlineLogin(kShop));
        QCOMPARE(await(service.getLastOnlineLogin(kShop)), std::optional<QDateTime>(Clock::now()));
        // Moving the manual clock is the only way time passes in these tests, so elapsedMs is
        // exactly the age of the stored sign-in.
        m_clock->advance(std::chrono::milliseconds(elapsedMs));
        QCOMPARE(await(service.isOfflineLoginValid(kShop)), valid);
        QCOMPARE(await(service.isOfflineLoginValid(kOtherShop)), false);
    }

    void unreadableSignInTimeMeansNoOfflineLogin_data()
    {
        // Each row is a stored text that is not a plain in-range integer. Reading it must give
        // nullopt rather than throw, and offline login must then be refused.
        QTest::addColumn<QString>("stored");
        QTest::newRow("not a number") << "yesterday";
        QTest::newRow("a fraction") << "1714554000000.5";
        QTest::newRow("an exponent") << "1.7e12";
        QTest::newRow("empty") << "";
        // The row labels describe these two values: one beyond the date range and one beyond 64
        // bits. Each must be rejected instead of wrapping or clamping.
        QTest::newRow("beyond the date range") << "8640000000000001";
        QTest::newRow("beyond 64 bits") << "99999999999999999999";
    }

    void unreadableSignInTimeMeansNoOfflineLogin()
    {
        QFETCH(QString, stored);
        auto storage = std::make_shared<FakeStorage>();
        // The value is seeded straight into the fake store under the per-shop key name that this
        // test uses, bypassing saveLastOnlineLogin.
        storage->entries.insert(kShop + "_last_online_login", stored);
        SecureStorageService service(storage);
        QCOMPARE(await(service.getLastOnlineLogin(kShop)), std::nullopt);
        QCOMPARE(await(service.isOfflineLoginValid(kShop)), false);
    }

    // clearAuthData must succeed on an empty store. It removes tokens and the user and shop
    // records, while each shop's password hash, sign-in time and usernames survive.
    void clearAuthDataKeepsOfflineValuesOfEveryShop()
    {
        auto service = prefsService();
        await(service.clearAuthData()); // nothing stored yet: no failure
        await(service.saveAccessToken("a"));
        await(service.saveRefreshToken("r"));
        await(service.saveUserData(UserModel::fromJson(replyUserJson())));
        await(service.saveShopData(ShopModel::fromJson(replyShopJson())));
        for (const QString &shop : {kShop, kOtherShop}) {
            await(service.savePasswordHash(shop, "pbkdf2:hash-of-" + shop));
            await(service.saveLastOnlineLogin(shop));
            await(service.saveOfflineUsername(shop, "ann-" + shop));
            await(service.saveOfflineShopUsername(shop, "corner-" + shop));
        }

        await(service.clearAuthData());

        auto after = prefsService();
        QCOMPARE(await(after.getAccessToken()), std::nullopt);
        QCOMPARE(await(after.getRefreshToken()), std::nullopt);
        QVERIFY(!await(after.getUserData()));
        QVERIFY(!await(after.getShopData()));
        QCOMPARE(await(after.getShopId()), std::nullopt);
        for (const QString &shop : {kShop, kOtherShop}) {
            QCOMPARE(await(after.getPasswordHash(shop)), std::optional<QString>("pbkdf2:hash-of-" + shop));
            QCOMPARE(await(after.getOfflineUsername(shop)), std::optional<QString>("ann-" + shop));
            QCOMPARE(await(after.getOfflineShopUsername(shop)), std::optional<QString>("corner-" + shop));
            // The clock was not advanced, so the elapsed time is zero and both shops' offline
            // logins stay valid after the clear.
            QVERIFY(await(after.isOfflineLoginValid(shop)));
        }
    }

    void clearAuthDataDeletesInOrder()
    {
        auto storage = std::make_shared<FakeStorage>();
        // Even with nothing stored, clearAuthData issues all four deletes, and the journal records
        // them in call order.
        await(SecureStorageService(storage).clearAuthData());
        QCOMPARE(storage->journal, QStringList({"delete access_token", "delete refresh_token", "delete user_data",
                                                "delete shop_data"}));
    }

    // Each row is written into both the user and the shop record. The rows are broken JSON, a
    // non-object top level, missing required members, and an id of the wrong type.
    void unreadableStoredRecordsReadAsAbsent_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not JSON") << "{\"id\": ";
        QTest::newRow("an array") << "[]";
        QTest::newRow("a text") << "\"ann\"";
        QTest::newRow("without required members") << "{}";
        QTest::newRow("numeric id") << R"({"id": 5, "username": "ann", "role": "cashier", "name": "n", "code": "c"})";
    }

    void unreadableStoredRecordsReadAsAbsent()
    {
        QFETCH(QString, stored);
        auto storage = std::make_shared<FakeStorage>();
        storage->entries.insert("user_data", stored);
        storage->entries.insert("shop_data", stored);
        SecureStorageService service(storage);
        QVERIFY(!await(service.getUserData()));
        QVERIFY(!await(service.getShopData()));
        QCOMPARE(await(service.getShopId()), std::nullopt);
        // Reading a bad record does not delete it; it stays in the store.
        QCOMPARE(storage->entries.value("user_data"), stored); // left until overwritten or cleared
    }

    void backEndFailuresReachTheCaller()
    {
        auto storage = std::make_shared<FakeStorage>();
        // A non-empty failure makes the fake store fail its calls. Reads, the validity check,
        // saves and clears must all raise AppException to the caller.
        storage->failure = QStringLiteral("store locked");
        SecureStorageService service(storage);
        QVERIFY_THROWS_EXCEPTION(AppException, await(service.getUserData()));
        QVERIFY_THROWS_EXCEPTION(AppException, await(service.isOfflineLoginValid(kShop)));
        QVERIFY_THROWS_EXCEPTION(AppException, await(service.saveAccessToken("a")));
        QVERIFY_THROWS_EXCEPTION(AppException, await(service.clearAuthData()));
        // The journal ends at the first delete, so clearAuthData attempts nothing after the
        // failing call.
        QCOMPARE(storage->journal.last(), QStringLiteral("delete access_token")); // stopped at the first failure
    }
};

TESOKA_TEST(SecureStorageServiceTest);
#include "SecureStorageServiceTest.moc"
