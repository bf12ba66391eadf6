/*
 * Drives the API client against a local backend double that is signed in as one shop. It checks
 * which headers the client adds, how it handles a 401, and how failures are classed and worded.
 * SignedInBackend supplies the client, the stored tokens and the backend whose recorded requests
 * the tests read back. testing::await runs each coroutine task to its end. failureOf turns a task
 * that must throw into the TransportFailure it threw. Several tests also watch the shared
 * session-expired controller for its signal.
 */
#include "core/services/ApiClientProvider.h"
#include "core/services/AuthSessionExpiredController.h"
#include "core/utils/AppDurations.h"
#include "core/utils/ErrorMessages.h"
#include "support/Await.h"
#include "support/FailingTransport.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// If the task finishes without a TransportFailure there is nothing to return, so qFatal aborts the
// whole run. Exceptions of any other type pass through uncaught.
TransportFailure failureOf(QCoro::Task<ApiResponse> task)
{
    try {
        testing::await(std::move(task));
    } catch (const TransportFailure &failure) {
        return failure;
    }
    qFatal("the request did not fail");
}

} // namespace

class ApiClientTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signedInRequestsCarryTokenShopAndKeys()
    {
        SignedInBackend fx;
        fx.backend.addCollection("/things/");
        testing::await(fx.client().get("/things/"));
        testing::await(fx.client().post("/things/", Json{{"name", "a"}}));
        ApiRequest put;
        put.method = "PUT";
        put.path = "/things/1/";
        put.body = Json{{"name", "b"}};
        put.setHeader("Idempotency-Key", "my-own-key");
        testing::await(fx.client().send(put));

        // The GET must carry the bearer token and the shop id but no idempotency key, so the key
        // is added only to writes.
        const auto get = *fx.backend.firstRequest("GET", "/things/");
        QCOMPARE(get.header("Authorization"), "Bearer " + fx.accessToken().toUtf8());
        QCOMPARE(get.header("X-Shop-ID"), fx.shopId().toUtf8());
        QVERIFY(!get.hasHeader("Idempotency-Key"));
        const auto post = *fx.backend.firstRequest("POST", "/things/");
        QCOMPARE(post.header("Authorization"), "Bearer " + fx.accessToken().toUtf8());
        QCOMPARE(post.header("X-Shop-ID"), fx.shopId().toUtf8());
        // The generated key must be a lower-case version-4 UUID: the 4 fixes the version digit,
        // and 8, 9, a or b fixes the variant.
        QVERIFY(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$")
                    .match(QString::fromLatin1(post.header("Idempotency-Key")))
                    .hasMatch());
        // A key the caller set is kept rather than replaced by a generated one.
        QCOMPARE(fx.backend.firstRequest("PUT", "/things/1/")->header("Idempotency-Key"), QByteArray("my-own-key"));
    }

    void tokenGoesOnlyToTheConfiguredBackend()
    {
        SignedInBackend fx;
        BackendDouble other;
        QVERIFY(other.start());
        other.setAuthRequired(false);
        other.addCollection("/things/", CollectionStore::IdKind::Integer, RouteAccess::Public);
        // A full URL on another host still goes out, but without the token or the shop header, so
        // credentials reach only the configured base address.
        testing::await(fx.client().get(other.baseUrl() + "/things/"));
        const auto seen = *other.firstRequest("GET", "/things/");
        QVERIFY(!seen.hasHeader("Authorization"));
        QVERIFY(!seen.hasHeader("X-Shop-ID"));
    }

    void concurrentUnauthorisedRequestsShareOneRefresh()
    {
        SignedInBackend fx;
        fx.backend.addCollection("/things/");
        // With the access token expired, each of the three GETs gets a 401 on its first try.
        fx.backend.auth().expireAccessToken(fx.accessToken());
        // The refresh answers late, so the other two 401s arrive while it runs.
        fx.backend.script("POST", "/auth/token/refresh/", BackendReply::route().after(300), 1);

        // All three tasks start before any is awaited, so their requests are in flight together.
        auto first = fx.client().get("/things/");
        auto second = fx.client().get("/things/");
        auto third = fx.client().get("/things/");
        QCOMPARE(testing::await(std::move(first)).statusCode, 200);
        QCOMPARE(testing::await(std::move(second)).statusCode, 200);
        QCOMPARE(testing::await(std::move(third)).statusCode, 200);

        // One refresh for three 401s means the later failures wait on the refresh already running
        // instead of starting their own.
        QCOMPARE(fx.backend.requestCount("POST", "/auth/token/refresh/"), 1);
        const auto newToken = testing::await(fx.secureStorage().getAccessToken());
        QVERIFY(newToken && *newToken != fx.accessToken());
        const auto gets = fx.backend.requests("GET", "/things/");
        // There are six GETs in all: three first tries with the expired token and three resends
        // with the refreshed one, which the loop counts.
        QCOMPARE(gets.size(), 6);
        int resentWithNewToken = 0;
        for (const auto &request : gets)
            resentWithNewToken += request.header("Authorization") == "Bearer " + newToken->toUtf8();
        QCOMPARE(resentWithNewToken, 3);
    }

    void uncurableUnauthorisedEndsTheSession_data()
    {
        QTest::addColumn<bool>("withoutRefreshToken");
        QTest::addColumn<QByteArray>("refreshReply");
        QTest::newRow("no refresh token") << true << QByteArray();
        QTest::newRow("refresh answer without access") << false << QByteArray(R"({"refresh":"r2"})");
        QTest::newRow("refresh refused") << false << QByteArray();
    }
    void uncurableUnauthorisedEndsTheSession()
    {
        QFETCH(bool, withoutRefreshToken);
        QFETCH(QByteArray, refreshReply);
        SignedInBackend fx;
        fx.backend.addCollection("/things/");
        fx.backend.auth().expireAccessToken(fx.accessToken());
        // Three ways a 401 cannot be cured: there is no stored refresh token, so no refresh is
        // sent; the refresh reply is a 200 without an access field; or the backend refuses the
        // refresh token.
        if (withoutRefreshToken)
            fx.storage->entries.remove("refresh_token");
        else if (!refreshReply.isEmpty())
            fx.backend.scriptOnce("POST", "/auth/token/refresh/", BackendReply::raw(200, refreshReply));
        else
            fx.backend.auth().expireRefreshToken(fx.refreshToken());
        // authSessionExpiredController() returns one shared instance, so the spy sees the signal
        // no matter which part of the client emits it.
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);

        const TransportFailure failure = failureOf(fx.client().get("/things/"));
        QCOMPARE(failure.statusCode(), 401);
        QCOMPARE(failure.message(), QString("Unauthorized. Please login again."));
        // Ending the session emits the signal once and clears both the stored access token and the
        // user data.
        QCOMPARE(expired.count(), 1);
        QVERIFY(!testing::await(fx.secureStorage().getAccessToken()));
        QVERIFY(!testing::await(fx.secureStorage().getUserData()));
        // The refresh endpoint is called once in each row except the one with no refresh token,
        // where it is never called.
        QCOMPARE(fx.backend.requestCount("POST", "/auth/token/refresh/"), withoutRefreshToken ? 0 : 1);
    }

    // A 401 from the login path means wrong credentials. It triggers no refresh and no signal, and
    // the stored user data stays.
    void refusedSignInIsNotAnExpiredSession()
    {
        SignedInBackend fx;
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);
        const TransportFailure failure = failureOf(fx.client().post(
            "/auth/login/", Json{{"shop_username", "test-shop"}, {"username", "admin"}, {"password", "wrong"}}));
        QCOMPARE(failure.statusCode(), 401);
        QCOMPARE(expired.count(), 0);
        QCOMPARE(fx.backend.requestCount("POST", "/auth/token/refresh/"), 0);
        QVERIFY(testing::await(fx.secureStorage().getUserData()).has_value());
    }

    void unauthorisedFromAnotherServerPassesUnchanged()
    {
        SignedInBackend fx;
        BackendDouble other;
        QVERIFY(other.start());
        // scriptAlways answers every POST to this path with a 401 that carries a detail message.
        other.scriptAlways("POST", "/things/", BackendReply::detail(401, "Not signed in here."));
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);

        const TransportFailure failure = failureOf(fx.client().post(other.baseUrl() + "/things/", Json{{"a", 1}}));

        QCOMPARE(failure.statusCode(), 401);
        const auto seen = other.requests("POST", "/things/");
        // Exactly one request arrives, so a 401 from another host is not retried after a refresh,
        // and the signed-in session's token stays stored.
        QCOMPARE(seen.size(), 1);
        QVERIFY(!seen[0].hasHeader("Authorization"));
        QCOMPARE(fx.backend.requestCount("POST", "/auth/token/refresh/"), 0);
        QCOMPARE(expired.count(), 0);
        QCOMPARE(testing::await(fx.secureStorage().getAccessToken()), std::optional(fx.accessToken()));
    }

    void requestOfAShopIsSentOnlyWhileThatShopIsSignedIn()
    {
        SignedInBackend fx;
        fx.backend.addCollection("/things/");
        ApiRequest request;
        request.method = "POST";
        request.path = "/things/";
        request.body = Json{{"name", "a"}};
        // requiredShopId ties the request to one shop. While a different shop is signed in, the
        // client fails with Cancelled before anything reaches the backend.
        request.requiredShopId = "another-shop";
        const TransportFailure failure = failureOf(fx.client().send(request));
        QCOMPARE(failure.kind(), TransportFailureKind::Cancelled);
        QCOMPARE(fx.backend.requestCount("POST", "/things/"), 0);

        request.requiredShopId = fx.shopId();
        testing::await(fx.client().send(request));
        QCOMPARE(fx.backend.lastRequest("POST", "/things/")->header("X-Shop-ID"), fx.shopId().toUtf8());
    }

    void failuresGetTheirKindAndText_data()
    {
        QTest::addColumn<QByteArray>("scriptedBody");
        QTest::addColumn<QString>("message");
        // An HTML body gives the server-unavailable text and a JSON body gives the generic code
        // text. getErrorMessage adds a closing full stop in both cases.
        QTest::newRow("html 502") << QByteArray("<!DOCTYPE html><html>Bad gateway</html>")
                                  << "Server is currently unavailable. Please try again later.";
        QTest::newRow("json 502") << QByteArray(R"({"detail":"upstream"})") << "An error occurred (Code: 502)";
    }
    void failuresGetTheirKindAndText()
    {
        QFETCH(QByteArray, scriptedBody);
        QFETCH(QString, message);
        SignedInBackend fx;
        // Both rows label the reply text/html, yet the JSON row still gets the code text, so the
        // header alone does not decide the HTML wording.
        fx.backend.scriptOnce("GET", "/things/", BackendReply::raw(502, scriptedBody, "text/html"));
        const TransportFailure failure = failureOf(fx.client().get("/things/"));
        QCOMPARE(int(failure.kind()), int(TransportFailureKind::BadResponse));
        QCOMPARE(failure.message(), message);
        QCOMPARE(getErrorMessage(failure), QString("An error occurred (Code: 502)."));
    }

    void refusedPortIsAConnectionError()
    {
        SignedInBackend fx;
        // refuse makes the backend turn connections away, which must come out as ConnectionError
        // with the no-internet text.
        fx.backend.refuse();
        const TransportFailure failure = failureOf(fx.client().get("/things/"));
        QCOMPARE(int(failure.kind()), int(TransportFailureKind::ConnectionError));
        QCOMPARE(getErrorMessage(failure), QString("No internet connection. Please check your network."));
    }

    void silentServerIsAReceiveTimeout()
    {
        // ScopedDurations puts the shared AppDurations back when the test ends, so the 300 ms
        // receive timeout does not leak into later tests.
        ScopedDurations restore;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        SignedInBackend fx;
        // hold leaves the request unanswered so the receive timeout fires. releaseHeldRequests
        // then lets the backend finish it before the fixture goes out of scope.
        fx.backend.scriptOnce("GET", "/things/", BackendReply::hold());
        const TransportFailure failure = failureOf(fx.client().get("/things/"));
        QCOMPARE(int(failure.kind()), int(TransportFailureKind::ReceiveTimeout));
        QCOMPARE(failure.message(), QString("Connection timeout. Please check your internet connection."));
        fx.backend.releaseHeldRequests();
    }

    void transportKindsBeyondLoopback_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad certificate") << int(TransportFailureKind::BadCertificate) << "Secure connection failed.";
        QTest::newRow("send timeout") << int(TransportFailureKind::SendTimeout)
                                      << "Connection timed out. Please check your internet.";
    }
    void transportKindsBeyondLoopback()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        SignedInBackend fx;
        // These kinds do not arise on loopback, so a client built from the same container gets a
        // FailingTransport that fails with the given kind.
        auto client = makeApiClient(fx.container, std::make_shared<FailingTransport>(TransportFailureKind(kind)));
        const TransportFailure failure = failureOf(client->get("/things/"));
        QCOMPARE(int(failure.kind()), kind);
        QCOMPARE(getErrorMessage(failure), message);
    }
};

TESOKA_TEST(ApiClientTest);
#include "ApiClientTest.moc"
