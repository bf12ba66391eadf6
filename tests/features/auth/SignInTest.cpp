/*
 * Tests how the authentication notifier signs in online and offline, signs out, registers, updates
 * the shop location and clears errors, using the scripted backend, fake connectivity and in-memory
 * storage that AuthHarness provides. Each test slot builds its own harness and drives the notifier
 * through await. It then checks the notifier's state, the keys in secure storage, which shop
 * database is open and what requests the backend recorded. Offline cases first call
 * signInOnlineThenGoOffline, which stores the offline values through one real online sign-in and
 * then reports no connectivity. The replay cases keep the singleton offline synchroniser running
 * through RunningSync for the scope of the test.
 */
#include "AuthFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/AuthSessionExpiredController.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using testing::await;

namespace {

// PBKDF2-HMAC-SHA-256 of the fixture's password, salt "kestrel_vaults:7f3e",
// 100000 rounds, 32 bytes, from an independent implementation.
const QString expectedHash = QStringLiteral("pbkdf2:g3bXiQ1t8QPd53RZrREuzZRncATOLs4W34/BiBbFfIQ=");

// Expected error once the last online sign-in is seven days old. It is shared by two data rows and
// by the six-day test, which reaches seven days in its second half.
const QString offlineExpired = QStringLiteral(
    "Offline login expired. Please connect to internet and login again. Offline login is valid for 7 days.");

// What can be wrong for an offline sign-in, one flag each.
enum Fault {
    NoShop = 1 << 0,
    // Makes the test pass a fixed different shop username instead of the fixture's.
    ShopUsernameCase = 1 << 1,
    OtherUsername = 1 << 2,
    // Moves the test clock forward seven days, to 7 * 24 hours after the online sign-in.
    Expired = 1 << 3,
    // Deletes the per-shop password hash entry directly from the storage map.
    NoHash = 1 << 4,
    // Makes the test pass a fixed password that ends in a space.
    WrongPassword = 1 << 5,
    NoUser = 1 << 6,
};

// Returns, in journal order, the key of every journal entry that starts with "write ", by dropping
// the 6-character prefix; "write access_token" yields "access_token". Repeated writes stay in the
// list, so a test can assert the exact number and order of writes.
QStringList writtenKeys(const FakeStorage &storage)
{
    QStringList keys;
    for (const QString &entry : storage.journal) {
        if (entry.startsWith(QStringLiteral("write ")))
            keys << entry.mid(6);
    }
    return keys;
}

// Signs in online, then takes the network away.
void signInOnlineThenGoOffline(AuthHarness &h)
{
    AuthNotifier &auth = h.notifier();
    // Waits until the state is anything but loading, so the login below starts only after the
    // notifier's own start-up work has settled.
    QTRY_VERIFY(!auth.state().maybeWhen<bool>({.loading = [] { return true; }}, [] { return false; }));
    await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
    // qFatal aborts the whole run and reports the notifier's error text. Every offline case
    // depends on the values this sign-in stores, so continuing without them would only produce
    // misleading failures.
    if (!isAuthenticated(auth.state()))
        qFatal("the online sign-in failed: %s", qPrintable(errorOf(auth.state()).value_or(QString())));
    // Reporting only the "none" connectivity kind is what sends the next login down the offline
    // path.
    h.connectivity.fake.setKinds({QStringLiteral("none")});
}

// The synchroniser over the harness's client, its first check under way;
// stopped (and its pass finished) when the scope ends.
class RunningSync
{
public:
    // Starts the singleton synchroniser with the harness's API client and secure storage. It then
    // blocks until the fake connectivity has been queried once more than before, which shows the
    // first check is under way; if that never happens, the run aborts.
    explicit RunningSync(AuthHarness &h)
    {
        // A zero pause lets a replay pass run through its rows without waiting; a test that needs
        // a slow pass raises the pause itself after construction.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        // The query count is taken before initialize, so the wait below counts only the queries
        // the synchroniser makes.
        const int queries = h.connectivity.fake.queries();
        sync.initialize(h.container.read(apiClientProvider), h.container.read(secureStorageServiceProvider));
        if (!QTest::qWaitFor([&] { return h.connectivity.fake.queries() > queries; }))
            qFatal("the synchroniser's first check did not start");
    }
    // Disposes the synchroniser, then waits up to 10 s for a running pass to end. The wait's
    // result is discarded, so a pass still running at that point does not fail the test here.
    ~RunningSync()
    {
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
    }
    // Copying is disabled so that dispose runs once for each synchroniser this type starts.
    RunningSync(const RunningSync &) = delete;
    RunningSync &operator=(const RunningSync &) = delete;

    // A reference to the process-wide instance; tests poll isSyncing through it.
    OfflineSyncService &sync = OfflineSyncService::instance();
};

// The session of the fixture's cashier, stored as a start finds it after a crash.
void storeSession(AuthHarness &h)
{
    // Reads the fixture cashier from the backend double and dereferences the result without a
    // check, so the fixture must contain that user and shop.
    const Json user = *h.backend.auth().user(fixture::username, fixture::shopId);
    // Issues new tokens for the user's id, so the backend double accepts them as valid.
    const auto tokens = h.backend.auth().issueTokens(json::stringOr(user, "id"));
    // Saves only the four session records: both tokens, the user and the shop. It writes no
    // password hash or per-shop offline values.
    SecureStorageService stored = h.credentials();
    await(stored.saveAccessToken(tokens.access));
    await(stored.saveRefreshToken(tokens.refresh));
    await(stored.saveUserData(UserModel::fromJson(user)));
    await(stored.saveShopData(ShopModel::fromJson(*h.backend.auth().shop(fixture::shopId))));
}

} // namespace

class SignInTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlineSignInOpensTheShopFileAndStoresTheSessionAndOfflineValues()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        // Waits until the start-up check settles at unauthenticated. Clearing the journal
        // afterwards leaves only the writes the login itself makes.
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        h.storage->journal.clear();

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));

        const auto session = sessionOf(auth.state());
        QVERIFY(session);
        QCOMPARE(session->user.username, fixture::username);
        QCOMPARE(session->shop.id, fixture::shopId);
        // Both tokens are checked against the backend double, so they must be ones it issued and
        // still accepts.
        QVERIFY(h.backend.auth().isAccessTokenValid(session->accessToken));
        QVERIFY(h.backend.auth().isRefreshTokenValid(session->refreshToken.value_or(QString())));

        // A successful online login opens the shop's database and creates its file in the harness
        // store.
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(fixture::shopId));
        QVERIFY(QFileInfo::exists(h.store.filePath(QStringLiteral("tesoka_7f3e.db"))));

        auto stored = h.credentials();
        QCOMPARE(await(stored.getAccessToken()), std::optional(session->accessToken));
        QCOMPARE(await(stored.getRefreshToken()), session->refreshToken);
        QCOMPARE(await(stored.getUserData()), std::optional(session->user));
        QCOMPARE(await(stored.getShopData()), std::optional(session->shop));

        const auto hash = await(stored.getPasswordHash(fixture::shopId));
        QVERIFY(hash);
        // Checks the shape first: 32 bytes in base64 take 44 characters, and because 32 = 3 * 10 +
        // 2, the last of those is a single "=" pad. That gives 43 characters plus "=", after the
        // "pbkdf2:" prefix.
        QVERIFY(QRegularExpression(QStringLiteral("^pbkdf2:[A-Za-z0-9+/]{43}=$")).match(*hash).hasMatch());
        QCOMPARE(*hash, expectedHash);
        // Compared with Clock::now() for exact equality, so the stored time is the clock's value
        // at sign-in and the clock has not moved since.
        QCOMPARE(await(stored.getLastOnlineLogin(fixture::shopId)), std::optional(Clock::now()));
        QCOMPARE(await(stored.getOfflineUsername(fixture::shopId)), std::optional(fixture::username));
        QCOMPARE(await(stored.getOfflineShopUsername(fixture::shopId)), std::optional(fixture::shopUsername));

        // Fixes the exact order and count of writes: the four session keys come first, then the
        // four per-shop offline keys. An extra, missing or reordered write fails the test.
        QCOMPARE(writtenKeys(*h.storage),
                 QStringList({"access_token", "refresh_token", "user_data", "shop_data", "7f3e_password_hash",
                              "7f3e_last_online_login", "7f3e_offline_username", "7f3e_offline_shop_username"}));
    }

    void refusedSignInShowsTheBackendsTextAndStoresNothing()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // The spy confirms that a refused login is not reported as an expired session.
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);

        await(auth.login(fixture::shopUsername, fixture::username, QStringLiteral("wrong-one")));

        // The backend's refusal text becomes the error unchanged.
        QCOMPARE(errorOf(auth.state()),
                 std::optional(QStringLiteral("No active account found with the given credentials")));
        // An empty storage map and no open shop database show that a refused login writes nothing.
        QVERIFY(h.storage->entries.isEmpty());
        QCOMPARE(expired.count(), 0);
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::nullopt);
    }

    void signInReplyWithoutRefreshTokenEndsInErrorBeforeAnythingIsSaved()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // signedInAdmin supplies a complete login reply. The single scripted reply below copies
        // its access, user and shop fields but leaves out the refresh token.
        const Json admin = h.backend.signedInAdmin(fixture::shopUsername, QStringLiteral("boss"));
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/login/"),
                             BackendReply::json(200, {{"access", admin["access"]},
                                                      {"user", admin["user"]},
                                                      {"shop", admin["shop"]}}));

        await(auth.login(fixture::shopUsername, QStringLiteral("boss"), QStringLiteral("admin-password")));

        // Only the presence of an error is asserted, not its text.
        QVERIFY(errorOf(auth.state()));
        // Nothing was stored, so the missing refresh token is detected before any save or database
        // opening.
        QVERIFY(h.storage->entries.isEmpty());
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::nullopt);
    }

    void failingConnectivityQueryEndsInErrorWithItsText()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // Makes the connectivity query itself fail, before the login can choose between the online
        // and offline paths.
        h.connectivity.fake.setFailing(true);

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));

        // The query's own failure text becomes the notifier's error.
        QCOMPARE(errorOf(auth.state()), std::optional(QStringLiteral("connectivity query failed")));
        // No login request reached the backend, so the login stops at the connectivity step.
        QCOMPARE(h.backend.requestCount(QStringLiteral("*"), QStringLiteral("/auth/login/")), 0);
    }

    // Each row combines several faults and expects the text of the earliest failing check. Read
    // together, the rows fix this order: stored shop, shop username, username, seven-day expiry,
    // stored hash, password, stored user.
    void offlineSignInGivesTheFirstFailingChecksText_data()
    {
        QTest::addColumn<int>("faults");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no stored shop") << int(NoShop | ShopUsernameCase | WrongPassword)
                                        << "No offline data available. Please login online first.";
        QTest::newRow("shop username differs in case")
            << int(ShopUsernameCase | OtherUsername | Expired | WrongPassword)
            << "Shop username does not match stored credentials.";
        QTest::newRow("other username") << int(OtherUsername | Expired | NoHash)
                                        << "Username does not match stored credentials.";
        QTest::newRow("expired with the right password") << int(Expired) << offlineExpired;
        // Expiry is checked before the hash and the password, so even a missing hash and a wrong
        // password report expiry.
        QTest::newRow("expired and no hash") << int(Expired | NoHash | WrongPassword) << offlineExpired;
        QTest::newRow("no hash") << int(NoHash | NoUser) << "No offline credentials stored. Please login online first.";
        QTest::newRow("wrong password") << int(WrongPassword | NoUser) << "Invalid password.";
        QTest::newRow("no stored user") << int(NoUser) << "No user data available. Please login online first.";
    }
    void offlineSignInGivesTheFirstFailingChecksText()
    {
        QFETCH(int, faults);
        QFETCH(QString, expected);
        AuthHarness h;
        // The online sign-in stores every offline value first, so each fault below removes or
        // changes exactly one of them.
        signInOnlineThenGoOffline(h);
        auto stored = h.credentials();
        if (faults & NoShop)
            await(stored.clearShopData());
        if (faults & NoUser)
            await(stored.clearUserData());
        if (faults & NoHash)
            h.storage->entries.remove(QStringLiteral("7f3e_password_hash"));
        // Exactly seven days after the online sign-in already counts as expired.
        if (faults & Expired)
            h.store.clock().advance(std::chrono::hours(7 * 24));
        const QString shopUsername = faults & ShopUsernameCase ? QStringLiteral("Corner") : fixture::shopUsername;
        const QString username = faults & OtherUsername ? QStringLiteral("bob") : fixture::username;
        const QString password = faults & WrongPassword ? QStringLiteral("open-sesame ") : fixture::password;
        // Requests are counted before the offline attempt; the final comparison shows the offline
        // path sends no request at all.
        const int requestsBefore = h.backend.requests().size();

        await(h.notifier().login(shopUsername, username, password));

        QCOMPARE(errorOf(h.notifier().state()), std::optional(expected));
        QCOMPARE(h.backend.requests().size(), requestsBefore);
    }

    void offlineSignInFailureOfTheStoreIsNamed()
    {
        AuthHarness h;
        signInOnlineThenGoOffline(h);
        // Setting a failure text makes the storage fail its calls. The expected error wraps that
        // text after the "Offline login failed: " prefix.
        h.storage->failure = QStringLiteral("keyring locked");
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QCOMPARE(errorOf(h.notifier().state()), std::optional(QStringLiteral("Offline login failed: keyring locked")));
    }

    void offlineSignInHoldsForSixDaysAfterTheLastOnlineSignIn()
    {
        AuthHarness h;
        signInOnlineThenGoOffline(h);
        const auto online = sessionOf(h.notifier().state());
        // The forced sign-out clears the session; the user and shop are then saved back as
        // described just below.
        await(h.notifier().forceLogout());
        // Closing the window deletes the tokens but keeps the user and shop.
        await(h.credentials().saveUserData(online->user));
        // The shop must be restored as well, because an offline sign-in with no stored shop fails
        // first.
        await(h.credentials().saveShopData(online->shop));
        // Six days after the last online sign-in, which is still inside the offline window.
        h.store.clock().advance(std::chrono::hours(6 * 24));

        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));

        // An offline session carries an empty access token and no refresh token.
        QCOMPARE(h.notifier().state(), AuthState::authenticated(online->user, online->shop, QString(), std::nullopt));
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(fixture::shopId));

        // The second round checks that the offline sign-in at day six did not renew the window.
        // One more day reaches seven days since the online sign-in, so the expiry text follows.
        await(h.notifier().forceLogout());
        await(h.credentials().saveUserData(online->user));
        await(h.credentials().saveShopData(online->shop));
        h.store.clock().advance(std::chrono::hours(24));
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QCOMPARE(errorOf(h.notifier().state()), std::optional(offlineExpired));
    }

    void legacyHashIsReplacedByTheCurrentFormOnSuccess()
    {
        AuthHarness h;
        signInOnlineThenGoOffline(h);
        // A hex SHA-256 digest without the "pbkdf2:" prefix stands in as the legacy form of the
        // stored hash.
        const QString legacy = QString::fromLatin1(
            QCryptographicHash::hash("open-sesame:7f3e", QCryptographicHash::Sha256).toHex());
        await(h.credentials().savePasswordHash(fixture::shopId, legacy));

        // A wrong password against the legacy value fails and leaves the stored value as it was.
        await(h.notifier().login(fixture::shopUsername, fixture::username, QStringLiteral("open-sesame!")));
        QCOMPARE(errorOf(h.notifier().state()), std::optional(QStringLiteral("Invalid password.")));
        QCOMPARE(await(h.credentials().getPasswordHash(fixture::shopId)), std::optional(legacy));

        // The fixture's password is accepted against the legacy value. On that success the stored
        // hash is replaced by expectedHash, the current form.
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(isAuthenticated(h.notifier().state()));
        QCOMPARE(await(h.credentials().getPasswordHash(fixture::shopId)), std::optional(expectedHash));

        // A third login shows that the rewritten hash verifies by itself.
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(isAuthenticated(h.notifier().state()));
    }

    void signOutClosesTheShopFileAndKeepsOnlyTheOfflineValues()
    {
        AuthHarness h;
        signInOnlineThenGoOffline(h);
        // Connectivity comes back, so the logout below takes the online path and posts to the
        // backend.
        h.connectivity.fake.setKinds({QStringLiteral("wifi")});
        const QString refresh = sessionOf(h.notifier().state())->refreshToken.value_or(QString());

        await(h.notifier().logout());

        QCOMPARE(h.notifier().state(), AuthState::unauthenticated());
        // The logout request carries the session's refresh token in the "refresh" body field. The
        // next check shows the backend then invalidates that token.
        QCOMPARE(json::stringOr(h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/logout/"))->json(),
                                "refresh"),
                 refresh);
        QVERIFY(!h.backend.auth().isRefreshTokenValid(refresh));
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::nullopt);
        // Only keys with the shop's "7f3e_" prefix remain, four of them. These are the same
        // per-shop offline keys the online sign-in wrote.
        const QStringList keys = h.storage->entries.keys();
        QVERIFY(std::all_of(keys.begin(), keys.end(), [](const QString &k) { return k.startsWith("7f3e_"); }));
        QCOMPARE(keys.size(), 4);

        // Back offline, the sign-in still fails with "no offline data", because the shop record
        // was removed even though the per-shop values remain.
        h.connectivity.fake.setKinds({QStringLiteral("none")});
        await(h.notifier().login(fixture::shopUsername, fixture::username, fixture::password));
        QCOMPARE(errorOf(h.notifier().state()),
                 std::optional(QStringLiteral("No offline data available. Please login online first.")));
    }

    void unreachableBackendStillSignsOut()
    {
        AuthHarness h;
        signInOnlineThenGoOffline(h);
        // Makes the backend refuse connections. The logout still ends unauthenticated and removes
        // the access token.
        h.backend.refuse();
        await(h.notifier().logout());
        QCOMPARE(h.notifier().state(), AuthState::unauthenticated());
        QVERIFY(!await(h.credentials().getAccessToken()));
    }

    void registrationSignsInAndOpensTheNewShopsFile()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        await(auth.registerAccount(QStringLiteral("north"), QStringLiteral("bo"), QStringLiteral("bo@north.example"),
                                   QStringLiteral("Bo"), QStringLiteral("Ng"), QStringLiteral("pass-word"), QString()));
        const auto session = sessionOf(auth.state());
        QVERIFY(session);
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(session->shop.id));
        QCOMPARE(await(h.credentials().getShopData()), std::optional(session->shop));
        QCOMPARE(await(h.credentials().getAccessToken()), std::optional(session->accessToken));
        // Registration stores the session but no password hash, so an offline sign-in to the new
        // shop first needs an online login.
        QVERIFY(!await(h.credentials().getPasswordHash(session->shop.id)));

        // A second registration with the same shop username is refused. The expected error keeps
        // the square brackets around the message.
        await(auth.registerAccount(QStringLiteral("north"), QStringLiteral("cy"), QStringLiteral("c@north.example"),
                                   QStringLiteral("Cy"), QStringLiteral("Oh"), QStringLiteral("pass-word"), QString()));
        QCOMPARE(errorOf(auth.state()), std::optional(QStringLiteral("[A shop with this username already exists.]")));
    }

    void shopLocationNeedsASessionAndKeepsTheReturnedShop()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // Without a session the call throws AppException, leaves the state unauthenticated and
        // sends no request.
        QVERIFY_THROWS_EXCEPTION(AppException, await(auth.updateShopLocation(1.5, 2.5)));
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), QStringLiteral("/shops/update-location/")), 0);

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        const auto before = sessionOf(auth.state());
        await(auth.updateShopLocation(1.5, 2.5));
        const auto after = sessionOf(auth.state());
        // Only the shop changes: the user and access token are kept, and the returned shop is also
        // written to storage.
        QCOMPARE(after->user, before->user);
        QCOMPARE(after->accessToken, before->accessToken);
        QCOMPARE(after->shop.latitude, 1.5);
        QCOMPARE(await(h.credentials().getShopData()), std::optional(after->shop));
    }

    void clearErrorOnlyLeavesTheErrorState()
    {
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // A failing connectivity query is an easy way to reach the error state.
        h.connectivity.fake.setFailing(true);
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(errorOf(auth.state()));
        // From the error state, clearError returns to unauthenticated.
        auth.clearError();
        QCOMPARE(auth.state(), AuthState::unauthenticated());

        h.connectivity.fake.setFailing(false);
        // hold keeps the next login request unanswered, so the state stays at loading.
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/login/"), BackendReply::hold());
        auto pending = auth.login(fixture::shopUsername, fixture::username, fixture::password);
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        // clearError during loading changes nothing, because it acts only on the error state.
        auth.clearError();
        QCOMPARE(auth.state(), AuthState::loading());
        // Dropping the held request and refusing connections lets the pending login finish before
        // the harness is destroyed.
        h.backend.dropHeldRequests();
        h.backend.refuse();
        await(std::move(pending));
    }

    void signingOutStopsTheReplayBeforeItsNextRequest_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("Sign Out") << false;
        QTest::newRow("forced sign-out") << true;
    }
    void signingOutStopsTheReplayBeforeItsNextRequest()
    {
        QFETCH(bool, forced);
        AuthHarness h;
        // Registers "/things/" as an endpoint of the backend double, so the replayed rows have
        // somewhere to go.
        h.backend.addCollection("/things/");
        auto &helper = DatabaseHelper::instance();
        auto &queue = OfflineQueueService::instance();
        // Three rows are queued in the shop's database, advancing the clock one second after each
        // so they have distinct, ordered times. The database is then closed, so only a sign-in to
        // the shop can reopen it.
        helper.initializeForShop(fixture::shopId);
        for (int n : {1, 2, 3}) {
            queue.enqueue("POST", "/things/", Json{{"n", n}}, Json::object(), 1, 3);
            h.store.clock().advance(std::chrono::seconds(1));
        }
        helper.closeDatabase();
        queue.initialize(); // the start-up file, as after start-up
        // The synchroniser starts on the start-up file, and the next line waits for that first
        // pass to finish.
        RunningSync running(h);
        QTRY_VERIFY(!running.sync.isSyncing());
        // A 300 ms pause between rows gives the test time to sign out in the middle of a pass.
        AppDurations::current().replayPause = std::chrono::milliseconds(300); // a slow pass
        // The backend takes its time over the sign-out.
        h.backend.script("POST", "/auth/logout/", BackendReply::route().held(), 1);
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        // Signing in opens the shop's database and starts a replay of its three rows.
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));

        // The first row is sent and marked; the pass pauses before the next.
        QTRY_COMPARE(queue.getPendingRequests().size(), size_t(2));
        // Exactly one row has been sent, matching the two that are still pending.
        QCOMPARE(h.backend.requestCount("POST", "/things/"), 1);
        // The sign-out starts without being awaited, so the test can watch the synchroniser while
        // the sign-out is in progress.
        QCoro::Task<> signingOut = forced ? auth.forceLogout() : auth.logout();
        // The pass has stopped while the sign-out is still running; in the plain case the backend
        // has not yet answered the logout request.
        QTRY_VERIFY(!running.sync.isSyncing());
        // In the plain case the scripted hold catches the sign-out's request, so the test waits
        // for that request and then releases it; the forced case is simply awaited.
        if (!forced) {
            QTRY_COMPARE(h.backend.heldRequestCount(), 1);
            h.backend.releaseHeldRequests();
        }
        await(std::move(signingOut));
        QCOMPARE(auth.state(), AuthState::unauthenticated());
        // Still one request: the interrupted pass sent no further row.
        QCOMPARE(h.backend.requestCount("POST", "/things/"), 1);

        // The rows left go at the next sign-in to the shop, each once.
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        // After signing in again, the two rows left are sent, giving three in total.
        QTRY_COMPARE(h.backend.requestCount("POST", "/things/"), 3);
        QTRY_VERIFY(queue.getPendingRequests().empty());
        const auto sent = h.backend.requests("POST", "/things/");
        // The rows arrive in queue order with their own bodies, each sent once, and the shop id
        // goes in the X-Shop-ID header.
        QCOMPARE(sent[1].json().dump(), std::string(R"({"n":2})"));
        QCOMPARE(sent[2].json().dump(), std::string(R"({"n":3})"));
        QCOMPARE(sent[2].header("X-Shop-ID"), fixture::shopId.toUtf8());
    }

    void signInReplaysTheShopsQueueAtOnce_data()
    {
        QTest::addColumn<bool>("storedSession");
        QTest::addColumn<bool>("startupPassRunning");
        QTest::newRow("online sign-in") << false << false;
        QTest::newRow("stored session at start-up") << true << false;
        QTest::newRow("start-up file's pass still running") << true << true;
    }
    void signInReplaysTheShopsQueueAtOnce()
    {
        QFETCH(bool, storedSession);
        QFETCH(bool, startupPassRunning);
        AuthHarness h;
        h.backend.addCollection("/things/");
        auto &helper = DatabaseHelper::instance();
        auto &queue = OfflineQueueService::instance();
        // One row is queued in the shop's database, and the database is closed before start-up.
        helper.initializeForShop(fixture::shopId);
        queue.enqueue("POST", "/things/", Json{{"from", "shop"}}, Json::object(), 1, 3);
        helper.closeDatabase();
        queue.initialize(); // the start-up file, as after start-up
        // A second row goes into the start-up file, and a held reply traps its POST, so the
        // start-up pass is still busy when the sign-in happens.
        if (startupPassRunning) {
            queue.enqueue("POST", "/things/", Json{{"from", "start-up"}}, Json::object(), 1, 3);
            h.backend.script("POST", "/things/", BackendReply::route().held(), 1);
        }
        // Stored session records let the notifier authenticate at start-up without a login.
        if (storedSession)
            storeSession(h);

        // Waits until either the start-up pass is stuck on its held row or, with no held row, the
        // pass has finished.
        RunningSync running(h);
        if (startupPassRunning)
            QTRY_COMPARE(h.backend.heldRequestCount(), 1); // its pass waits on the start-up row
        else
            QTRY_VERIFY(!running.sync.isSyncing());

        AuthNotifier &auth = h.notifier();
        if (!storedSession) {
            QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
            await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        }
        // The failure message shows the notifier's error, or "?" if there is none.
        QTRY_VERIFY2(isAuthenticated(auth.state()), qPrintable(errorOf(auth.state()).value_or("?")));
        // The start-up row is released only after authentication, so the shop's row had to be
        // handled while that pass was busy.
        if (startupPassRunning)
            h.backend.releaseHeldRequests();

        // Picks out the POST /things/ requests whose body is the shop row's body, leaving out the
        // start-up row.
        const auto shopRows = [&] {
            QList<RecordedRequest> sent;
            for (const RecordedRequest &request : h.backend.requests("POST", "/things/")) {
                if (request.json() == Json{{"from", "shop"}})
                    sent << request;
            }
            return sent;
        };
        // The shop's row is sent exactly once, carries the shop header, and the queue ends up
        // empty.
        QTRY_COMPARE(shopRows().size(), 1);
        QCOMPARE(shopRows()[0].header("X-Shop-ID"), fixture::shopId.toUtf8());
        QTRY_VERIFY(queue.getPendingRequests().empty());
    }
};

TESOKA_TEST(SignInTest);
#include "SignInTest.moc"
