/*
 * Tests what the auth notifier does at start from whatever secure storage already holds: no access
 * token, a full stored session verified in the background, and a token stored without its user or
 * shop records. Each slot prepares storage and scripts the backend double's replies to the verify,
 * token refresh and profile endpoints before it first obtains the notifier. It then checks the
 * resulting state, the stored records, the open shop database and the request counts. The
 * verification and missing-record tests also check that the stored password hash "pbkdf2:kept"
 * survives.
 */
#include "AuthFixture.h"
#include "core/services/ApiClientProvider.h"
#include "support/Await.h"
#include "support/FailingTransport.h"
#include "support/TestRunner.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using testing::await;

namespace {

const QString Post = QStringLiteral("POST");
const QString Get = QStringLiteral("GET");

// True only for the loading state, so a false result means the start-up has finished.
bool isLoading(const AuthState &state)
{
    return state.maybeWhen<bool>({.loading = [] { return true; }}, [] { return false; });
}

// A cashier of the fixture's shop signed in at the double, as the records
// and tokens a former run stored.
struct StoredSession
{
    UserModel user;
    ShopModel shop;
    QString access;
    QString refresh;
};

// Gets the cashier's id by checking the fixture credentials at the backend double, then issues
// tokens for it. The optional results are dereferenced unchecked, so those credentials must be
// valid there.
StoredSession issueSession(AuthHarness &h)
{
    const auto userId = h.backend.auth().checkCredentials(fixture::shopUsername, fixture::username, fixture::password);
    const auto tokens = h.backend.auth().issueTokens(*userId);
    return {UserModel::fromJson(*h.backend.auth().userById(*userId)),
            ShopModel::fromJson(*h.backend.auth().shop(fixture::shopId)), tokens.access, tokens.refresh};
}

// Stores a complete session plus a placeholder hash, "pbkdf2:kept". Tests compare that placeholder
// at the end to show the start-up outcome leaves the offline hash alone.
void storeSession(SecureStorageService &stored, const StoredSession &s)
{
    await(stored.saveAccessToken(s.access));
    await(stored.saveRefreshToken(s.refresh));
    await(stored.saveUserData(s.user));
    await(stored.saveShopData(s.shop));
    await(stored.savePasswordHash(fixture::shopId, QStringLiteral("pbkdf2:kept")));
}

// How the backend answers the start-up's verification of the stored token.
using VerifyAnswer = std::function<void(AuthHarness &)>;

} // namespace

// Registration lets std::function values serve as a QTest data column.
Q_DECLARE_METATYPE(VerifyAnswer)

class StartupCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutAccessTokenEndsSignedOutWithoutAnyRequest()
    {
        AuthHarness h;
        const StoredSession s = issueSession(h);
        await(h.credentials().saveUserData(s.user));
        await(h.credentials().saveShopData(s.shop));
        // Removes the requests made while issuing the session, so the check below counts only
        // start-up traffic.
        h.backend.clearRequests();

        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        QVERIFY(h.backend.requests().isEmpty());
        QCOMPARE(await(h.credentials().getUserData()), std::optional(s.user));
        QCOMPARE(await(h.credentials().getShopData()), std::optional(s.shop));
    }

    void storedSessionIsAuthenticatedBeforeAnyReply()
    {
        AuthHarness h;
        const StoredSession s = issueSession(h);
        await(h.credentials().saveAccessToken(s.access));
        await(h.credentials().saveRefreshToken(s.refresh));
        await(h.credentials().saveUserData(s.user));
        await(h.credentials().saveShopData(s.shop));
        // The verify reply is held, so the state can be observed before any answer arrives.
        h.backend.scriptOnce(Post, QStringLiteral("/auth/verify/"), BackendReply::hold());

        AuthNotifier &auth = h.notifier();
        // The stored session is restored, with the shop database open, while verification is still
        // unanswered.
        QTRY_COMPARE(auth.state(), AuthState::authenticated(s.user, s.shop, s.access, s.refresh));
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(fixture::shopId));
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        // The verify body carries the stored access token in its "token" field.
        QCOMPARE(json::stringOr(h.backend.lastRequest(Post, QStringLiteral("/auth/verify/"))->json(), "token"),
                 s.access);
        h.backend.releaseHeldRequests();
    }

    // After a crash the app starts with the stored session and verifies its
    // token in the background. Only the backend's refusal ends the session;
    // no answer keeps it, and the shop stays stored for an offline sign-in.
    void backgroundVerificationEndsOnlyARefusedSession_data()
    {
        QTest::addColumn<VerifyAnswer>("answer");
        QTest::addColumn<bool>("signedIn");
        // Wraps one reply as a scenario that scripts the next POST /auth/verify/ answer.
        const auto verifyAnswers = [](BackendReply reply) {
            return VerifyAnswer([reply](AuthHarness &h) {
                h.backend.scriptOnce(Post, QStringLiteral("/auth/verify/"), reply);
            });
        };
        const BackendReply refusal = BackendReply::detail(401, QStringLiteral("Token is invalid or expired"));
        QTest::newRow("valid") << verifyAnswers(BackendReply::json(200, Json::object())) << true;
        QTest::newRow("refused") << verifyAnswers(refusal) << false;
        QTest::newRow("refused as a bad request")
            << verifyAnswers(BackendReply::detail(400, QStringLiteral("Token is invalid"))) << false;
        QTest::newRow("refused as forbidden")
            << verifyAnswers(BackendReply::detail(403, QStringLiteral("Forbidden"))) << false;
        QTest::newRow("no network") << VerifyAnswer([](AuthHarness &h) {
            // Replaces the API client with one whose transport fails with a connection error.
            h.container.overrideWith(apiClientProvider, [](ProviderContainer &c) {
                return makeApiClient(c, std::make_shared<FailingTransport>(TransportFailureKind::ConnectionError));
            });
        }) << true;
        QTest::newRow("refused connection") << VerifyAnswer([](AuthHarness &h) { h.backend.refuse(); }) << true;
        QTest::newRow("server error") << verifyAnswers(BackendReply::html(502, "<html>Bad Gateway</html>")) << true;
        // The 900 ms delay exceeds the 300 ms limit the test sets, so the late refusal is ignored
        // and the session stays.
        QTest::newRow("refused, slower than the limit") << verifyAnswers(refusal.after(900)) << true;
    }

    void backgroundVerificationEndsOnlyARefusedSession()
    {
        QFETCH(VerifyAnswer, answer);
        QFETCH(bool, signedIn);
        AuthHarness h;
        // A 300 ms limit for the session check, well under the 900 ms delayed row.
        AppDurations::current().sessionCheckTimeout = std::chrono::milliseconds(300);
        const StoredSession s = issueSession(h);
        auto stored = h.credentials();
        storeSession(stored, s);
        answer(h);

        AuthNotifier &auth = h.notifier();
        QTRY_VERIFY(isAuthenticated(auth.state()));
        // The spy starts after authentication, so it sees only changes the verification causes.
        QSignalSpy changes(&auth, &ProviderHolder::changed);
        if (signedIn) {
            // Waits 1200 ms, longer than the slowest scripted answer, and expects no change of
            // state.
            QVERIFY(!changes.wait(1200)); // past the latest answer
            QCOMPARE(auth.state(), AuthState::authenticated(s.user, s.shop, s.access, s.refresh));
            QCOMPARE(await(stored.getShopData()), std::optional(s.shop));
            QCOMPARE(await(stored.getAccessToken()), std::optional(s.access));
            QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(fixture::shopId));
            QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/logout/")), 0);
        } else {
            // A refusal clears the tokens, user and shop, closes the shop database and sends one
            // logout request.
            QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
            QVERIFY(!await(stored.getAccessToken()));
            QVERIFY(!await(stored.getUserData()));
            QVERIFY(!await(stored.getShopData()));
            QCOMPARE(DatabaseHelper::instance().currentShopId(), std::nullopt);
            QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/logout/")), 1);
        }
        QCOMPARE(await(stored.getPasswordHash(fixture::shopId)), std::optional(QStringLiteral("pbkdf2:kept")));
    }

    // The verification belongs to the restored session: a refusal arriving
    // after that session ended (signed out and in again) signs nobody out.
    void aLateRefusalSignsOutNobodyAfterANewSignIn_data()
    {
        QTest::addColumn<bool>("keychainPace");
        QTest::newRow("store answering at once") << false;
        QTest::newRow("store answering at the keychain's pace") << true;
    }

    void aLateRefusalSignsOutNobodyAfterANewSignIn()
    {
        QFETCH(bool, keychainPace);
        AuthHarness h;
        const StoredSession s = issueSession(h);
        auto stored = h.credentials();
        storeSession(stored, s);
        if (keychainPace)
            h.storage->answerDelay = std::chrono::milliseconds(30);
        h.backend.scriptOnce(Post, QStringLiteral("/auth/verify/"),
                             BackendReply::detail(401, QStringLiteral("Token is invalid or expired")).held());

        AuthNotifier &auth = h.notifier();
        QTRY_VERIFY(isAuthenticated(auth.state()));
        // The refusal is held at the backend while the test signs out and back in.
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        await(auth.logout());
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        const auto next = sessionOf(auth.state());
        QVERIFY(next);

        QSignalSpy changes(&auth, &ProviderHolder::changed);
        // Releasing the old refusal produces no change within 500 ms, and the new session and its
        // stored shop remain.
        h.backend.releaseHeldRequests();
        QVERIFY(!changes.wait(500));
        QVERIFY(sessionOf(auth.state()) == next);
        QCOMPARE(await(stored.getShopData()), std::optional(next->shop));
        // The only logout request is the one made by the sign-out above.
        QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/logout/")), 1);
    }

    // Steps taken with a token but no stored user or shop.
    void tokenWithoutStoredRecords_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("refreshed");
        QTest::addColumn<int>("profileRequests");
        // In the signed-in rows there are two profile requests when only the user is stored, and
        // one when only the shop is stored.
        QTest::newRow("valid token") << "valid" << true << false << 2;
        QTest::newRow("expired token refreshed") << "expired" << true << true << 2;
        QTest::newRow("slow verification counts as not valid") << "slow verify" << true << true << 2;
        QTest::newRow("stored shop: no profile for the shop") << "shop stored" << true << false << 1;
        QTest::newRow("expired token, no refresh token") << "no refresh token" << false << false << 0;
        QTest::newRow("refresh refused") << "refresh refused" << false << false << 0;
        QTest::newRow("refresh without refresh token") << "refresh half" << false << false << 0;
        QTest::newRow("slow refresh") << "slow refresh" << false << false << 0;
        QTest::newRow("user fetch fails") << "user fails" << false << false << 1;
        QTest::newRow("slow user fetch") << "slow user" << false << false << 1;
        QTest::newRow("profile without shop") << "no shop" << false << false << 2;
    }
    void tokenWithoutStoredRecords()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, signedIn);
        QFETCH(bool, refreshed);
        QFETCH(int, profileRequests);
        AuthHarness h;
        // A 1000 ms limit; the late replies below take 4000 ms, so they count as no answer.
        AppDurations::current().sessionCheckTimeout = std::chrono::milliseconds(1000);
        const StoredSession s = issueSession(h);
        auto stored = h.credentials();
        await(stored.saveAccessToken(s.access));
        // Only the "no refresh token" scenario leaves the refresh token unstored.
        if (scenario != QLatin1String("no refresh token"))
            await(stored.saveRefreshToken(s.refresh));
        // Exactly one of the shop or the user is stored, never both.
        if (scenario == QLatin1String("shop stored"))
            await(stored.saveShopData(s.shop));
        else
            await(stored.saveUserData(s.user)); // a user without a shop is not enough
        await(stored.savePasswordHash(fixture::shopId, QStringLiteral("pbkdf2:kept")));

        // Every scenario except valid, shop stored and slow verify starts with an expired access
        // token. For example, "refresh refused" also gets an expired refresh token, so its refresh
        // fails.
        const bool expired = scenario != QLatin1String("valid") && scenario != QLatin1String("shop stored")
                             && scenario != QLatin1String("slow verify");
        if (expired)
            h.backend.auth().expireAccessToken(s.access);
        const auto late = [](BackendReply reply) { return reply.after(4000); };
        if (scenario == QLatin1String("slow verify"))
            h.backend.scriptOnce(Post, QStringLiteral("/auth/verify/"), late(BackendReply::route()));
        if (scenario == QLatin1String("refresh refused"))
            h.backend.auth().expireRefreshToken(s.refresh);
        // A refresh reply with an access token but no refresh token ends the session.
        if (scenario == QLatin1String("refresh half"))
            h.backend.scriptOnce(Post, QStringLiteral("/auth/token/refresh/"),
                                 BackendReply::json(200, {{"access", "a-new"}}));
        if (scenario == QLatin1String("slow refresh"))
            h.backend.scriptOnce(Post, QStringLiteral("/auth/token/refresh/"), late(BackendReply::route()));
        if (scenario == QLatin1String("user fails"))
            h.backend.scriptOnce(Get, QStringLiteral("/auth/profile/"), BackendReply::detail(500, "boom"));
        if (scenario == QLatin1String("slow user"))
            h.backend.scriptOnce(Get, QStringLiteral("/auth/profile/"), late(BackendReply::route()));
        // The profile without its shop is scripted for every request, and that row expects two
        // profile requests.
        if (scenario == QLatin1String("no shop")) {
            Json profile = h.backend.auth().profile(s.user.id);
            profile.erase("shop");
            h.backend.scriptAlways(Get, QStringLiteral("/auth/profile/"), BackendReply::json(200, profile));
        }
        if (scenario == QLatin1String("slow verify"))
            h.backend.auth().expireAccessToken(s.access); // the late answer would be a refusal anyway

        AuthNotifier &auth = h.notifier();
        // Waits up to 10 s for the start-up to leave loading, enough for the 4000 ms late replies.
        QTRY_VERIFY_WITH_TIMEOUT(!isLoading(auth.state()), 10000);

        QCOMPARE(h.backend.requestCount(Get, QStringLiteral("/auth/profile/")), profileRequests);
        // A refresh is attempted when the row expects a refresh, or when the token is expired and
        // a refresh token is stored. For example, "refresh refused" is expired with a stored
        // refresh token, so a refresh is attempted even though it is not expected to succeed.
        QCOMPARE(h.backend.requestCount(Post, QStringLiteral("/auth/token/refresh/")) > 0,
                 refreshed || (expired && scenario != QLatin1String("no refresh token")));
        QCOMPARE(await(stored.getPasswordHash(fixture::shopId)), std::optional(QStringLiteral("pbkdf2:kept")));
        // On failure all four records are cleared and no shop database is open.
        if (!signedIn) {
            QCOMPARE(auth.state(), AuthState::unauthenticated());
            QVERIFY(!await(stored.getAccessToken()));
            QVERIFY(!await(stored.getRefreshToken()));
            QVERIFY(!await(stored.getUserData()));
            QVERIFY(!await(stored.getShopData()));
            QCOMPARE(DatabaseHelper::instance().currentShopId(), std::nullopt);
            return;
        }
        const auto session = sessionOf(auth.state());
        QVERIFY(session);
        QCOMPARE(session->user, s.user);
        QCOMPARE(session->shop.id, fixture::shopId);
        // The access token changes only in rows that refresh it, and the current token is valid at
        // the backend.
        QCOMPARE(session->accessToken == s.access, !refreshed);
        QVERIFY(h.backend.auth().isAccessTokenValid(session->accessToken));
        QCOMPARE(await(stored.getAccessToken()), std::optional(session->accessToken));
        QCOMPARE(await(stored.getRefreshToken()), session->refreshToken);
        QCOMPARE(await(stored.getUserData()), std::optional(s.user));
        QCOMPARE(await(stored.getShopData()), std::optional(session->shop));
        QCOMPARE(DatabaseHelper::instance().currentShopId(), std::optional(fixture::shopId));
    }
};

TESOKA_TEST(StartupCheckTest);
#include "StartupCheckTest.moc"
