/*
 * Exercises the sign-in service against the backend double that AuthHarness starts on loopback.
 * Each test builds its own harness, drives one of the service's coroutines to completion with
 * await, and then checks either the parsed result or the exact request the double recorded. Error
 * paths are reached by scripting a single reply with scriptOnce, holding or delaying a reply, or
 * making the double refuse connections. Failures are compared as text through failureText, so a
 * table row can state the one line a caller would see.
 */
#include "AuthFixture.h"
#include "core/services/ErrorInterceptor.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/Exceptions.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QTest>

using testing::await;

namespace {

// Awaits the task and returns the AppException's message. A task that succeeds returns the "(no
// failure)" marker, so a row that expects an error fails with readable text instead of passing.
// Exceptions of other types are not caught and fail the test.
QString failureText(QCoro::Task<AuthResult> task)
{
    try {
        await(std::move(task));
    } catch (const AppException &e) {
        return e.message();
    }
    return QStringLiteral("(no failure)");
}

// Builds a reply in the shape the register endpoint returns, from an admin the double has signed
// in. The user and shop objects are copied as they are, and the double's "access" and "refresh"
// values are renamed to access_token and refresh_token.
Json registrationReply(AuthHarness &h)
{
    const Json admin = h.backend.signedInAdmin(QStringLiteral("new-shop"), QStringLiteral("owner"));
    return {{"user", admin["user"]}, {"shop", admin["shop"]}, {"access_token", admin["access"]},
            {"refresh_token", admin["refresh"]}};
}

} // namespace

class AuthServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signInReadsTheReplyIntoOneResult()
    {
        AuthHarness h;
        const AuthResult result =
            await(h.service().login(fixture::shopUsername, fixture::username, fixture::password));
        QCOMPARE(result.user.username, fixture::username);
        QCOMPARE(result.shop.id, fixture::shopId);
        // Both tokens are checked with the double, not just for presence, so the service must hand
        // back the strings the backend issued, unchanged.
        QVERIFY(h.backend.auth().isAccessTokenValid(json::toQString(result.accessToken.get<std::string>())));
        QVERIFY(h.backend.auth().isRefreshTokenValid(json::toQString(result.refreshToken.get<std::string>())));
        // The body is compared byte for byte. The key order (shop_username, username, password)
        // and the absence of spaces are part of what is checked.
        const auto sent = h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/login/"));
        QVERIFY(sent);
        QCOMPARE(sent->body, QByteArray(R"({"shop_username":"corner","username":"ann","password":"open-sesame"})"));
    }

    // Each row scripts one raw reply for the login route and names the single line that login must
    // throw. Rows worth noting: "error" wins over "message" when both are present; a per-field
    // list is shown with its brackets; an HTML page gets a generic connection text; 201 still
    // counts as a failed sign-in; and 300 nested brackets sent with 200 end as a format error.
    void failedSignInGivesOneLineOfText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        QTest::newRow("detail") << 401 << QByteArray(R"({"detail":"No active account found"})")
                                << "No active account found";
        QTest::newRow("error before message") << 400 << QByteArray(R"({"message":"m","error":"e"})") << "e";
        QTest::newRow("message") << 403 << QByteArray(R"({"code":"x","message":"Shop suspended"})")
                                 << "Shop suspended";
        QTest::newRow("non_field_errors") << 400 << QByteArray(R"({"non_field_errors":["Bad pair","x"]})")
                                          << "Bad pair";
        QTest::newRow("field list in brackets") << 400 << QByteArray(R"({"username":["This field is required."]})")
                                                << "[This field is required.]";
        QTest::newRow("html page") << 502 << QByteArray("<!DOCTYPE html><html>Bad gateway</html>")
                                   << "Unable to connect to server. Please try again later.";
        QTest::newRow("empty object keeps the client's text")
            << 400 << QByteArray("{}") << "Bad request. Please check your input.";
        QTest::newRow("non_field_errors not a list") << 400 << QByteArray(R"({"non_field_errors":"Locked"})")
                                                     << "Locked";
        QTest::newRow("accepted but not 200") << 201 << QByteArray(R"({"detail":"created"})") << "Login failed";
        QTest::newRow("nested too deep") << 200 << QByteArray(300, '[') + QByteArray(300, ']')
                                         << "Invalid data format received.";
    }
    void failedSignInGivesOneLineOfText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        AuthHarness h;
        // The content type follows the first byte, so the HTML row reaches the client as a page
        // rather than as JSON.
        const QByteArray type = body.startsWith('<') ? "text/html" : "application/json";
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/login/"), BackendReply::raw(status, body, type));
        QCOMPARE(failureText(h.service().login(fixture::shopUsername, fixture::username, fixture::password)), expected);
    }

    void failureWithoutReplyNamesTheNetwork()
    {
        AuthHarness h;
        // A 150 ms receive timeout against a reply delayed by 2000 ms makes the client give up
        // long before the double answers. This reaches the timeout text rather than the
        // refused-connection one.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/login/"), BackendReply::route().after(2000));
        QCOMPARE(failureText(h.service().login(fixture::shopUsername, fixture::username, fixture::password)),
                 QStringLiteral("Connection timeout. Please check your internet connection."));

        // Once the double refuses connections, the same call reports a missing connection instead
        // of a timeout.
        h.backend.refuse();
        QCOMPARE(failureText(h.service().login(fixture::shopUsername, fixture::username, fixture::password)),
                 QStringLiteral("No internet connection"));
    }

    void registrationSendsThePhoneLastAndOnlyWhenGiven()
    {
        AuthHarness h;
        const AuthResult created = await(h.service().registerAccount(
            QStringLiteral("north"), QStringLiteral("bo"), QStringLiteral("bo@north.example"), QStringLiteral("Bo"),
            QStringLiteral("Ng"), QStringLiteral("pass-word"), QStringLiteral("+256700111222")));
        QCOMPARE(created.user.username, QStringLiteral("bo"));
        QVERIFY(created.accessToken.is_string());
        // The phone number must be the last key, after password, in a byte-exact body.
        QCOMPARE(h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/register/"))->body,
                 QByteArray(R"({"shop_username":"north","username":"bo","email":"bo@north.example",)"
                            R"("first_name":"Bo","last_name":"Ng","password":"pass-word",)"
                            R"("phone_number":"+256700111222"})"));

        // An empty QString for the phone leaves the phone_number key out entirely rather than
        // sending an empty value.
        await(h.service().registerAccount(QStringLiteral("south"), QStringLiteral("cy"), QStringLiteral("c@s.example"),
                                          QStringLiteral("Cy"), QStringLiteral("Oh"), QStringLiteral("pass-word"),
                                          QString()));
        const Json sent = h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/register/"))->json();
        QVERIFY(!sent.contains("phone_number"));
    }

    void registrationAcceptsCreatedAndOk()
    {
        AuthHarness h;
        const Json reply = registrationReply(h);
        // scriptOnce serves one reply, so the reply is scripted again before each status. Both 201
        // and 200 must yield the same tokens.
        for (int status : {201, 200}) {
            h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/register/"),
                                 BackendReply::json(status, reply));
            const AuthResult result = await(h.service().registerAccount(
                QStringLiteral("new-shop"), QStringLiteral("owner"), QStringLiteral("o@n.example"),
                QStringLiteral("O"), QStringLiteral("W"), QStringLiteral("pass-word"), QString()));
            QVERIFY(result.accessToken == reply["access_token"]);
            QVERIFY(result.refreshToken == reply["refresh_token"]);
        }
        // Any other success code, 202 here, is turned into "Registration failed" even though the
        // body is well formed.
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/register/"), BackendReply::json(202, reply));
        QCOMPARE(failureText(h.service().registerAccount(QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z"),
                                                         QStringLiteral("a"), QStringLiteral("b"),
                                                         QStringLiteral("pass-word"), QString())),
                 QStringLiteral("Registration failed"));
    }

    void refreshNeedsBothTokens()
    {
        AuthHarness h;
        const Json admin = h.backend.signedInAdmin();
        const QString refresh = json::toQString(admin["refresh"].get<std::string>());
        const TokenPair renewed = await(h.service().refreshToken(refresh));
        QVERIFY(h.backend.auth().isAccessTokenValid(renewed.accessToken));
        QVERIFY(h.backend.auth().isRefreshTokenValid(renewed.refreshToken));

        // A refresh reply that carries only a new access token must be rejected as a
        // FormatException; a half pair is never returned.
        h.backend.scriptOnce(QStringLiteral("POST"), QStringLiteral("/auth/token/refresh/"),
                             BackendReply::json(200, {{"access", "new-access"}}));
        QVERIFY_THROWS_EXCEPTION(FormatException, await(h.service().refreshToken(renewed.refreshToken)));
    }

    void verifyAnswersNoInsteadOfFailing()
    {
        AuthHarness h;
        const Json admin = h.backend.signedInAdmin();
        const QString access = json::toQString(admin["access"].get<std::string>());
        // verifyToken yields true or false; a forged token and a refused connection both give
        // false instead of throwing.
        QVERIFY(await(h.service().verifyToken(access)));
        QVERIFY(!await(h.service().verifyToken(QStringLiteral("forged"))));
        h.backend.refuse();
        QVERIFY(!await(h.service().verifyToken(access)));
    }

    void logoutSendsTheRefreshTokenOrAnEmptyObjectAndNeverFails()
    {
        AuthHarness h;
        // With a token the body is {"refresh":"r-1"}; with nullopt it is "{}". The final call
        // against a refusing backend must return without throwing.
        await(h.service().logout(QStringLiteral("r-1")));
        QCOMPARE(h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/logout/"))->body,
                 QByteArray(R"({"refresh":"r-1"})"));
        await(h.service().logout(std::nullopt));
        QCOMPARE(h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/auth/logout/"))->body,
                 QByteArray("{}"));
        h.backend.refuse();
        await(h.service().logout(std::nullopt));
    }

    void shopLocationSendsNumbersAndReadsTheReturnedShop()
    {
        AuthHarness h;
        const Json admin = h.backend.signedInAdmin(fixture::shopUsername, QStringLiteral("boss"));
        // The admin's access token is stored in the harness's credential store before the location
        // update is sent.
        await(h.credentials().saveAccessToken(json::toQString(admin["access"].get<std::string>())));
        const ShopModel shop = await(h.service().updateShopLocation(0.3476, 32.5825));
        QCOMPARE(shop.id, fixture::shopId);
        const Json sent = h.backend.lastRequest(QStringLiteral("POST"), QStringLiteral("/shops/update-location/"))->json();
        // Latitude must go out as a JSON floating-point number, not as a string.
        QVERIFY(sent["latitude"].is_number_float());
        QCOMPARE(sent["longitude"].get<double>(), 32.5825);
    }

    // The database is opened for the shop and the shop's data is stored before the backend refuses
    // connections. The failed location write is then expected to end with the kept-write message,
    // with exactly one request waiting in the offline queue.
    void keptShopLocationSaysSo()
    {
        AuthHarness h;
        DatabaseHelper::instance().initializeForShop(fixture::shopId);
        SecureStorageService stored = h.credentials(); // the shop is signed in
        await(stored.saveShopData(ShopModel::fromJson(*h.backend.auth().shop(fixture::shopId))));
        h.backend.refuse();
        QString message;
        try {
            await(h.service().updateShopLocation(0.3476, 32.5825));
        } catch (const AppException &e) {
            message = e.message();
        }
        QCOMPARE(message, ErrorInterceptor::keptWriteMessage());
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(1));
    }
};

TESOKA_TEST(AuthServiceTest);
#include "AuthServiceTest.moc"
