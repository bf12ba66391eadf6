/*
 * Drives the backend double's sign-in and account routes over real HTTP and checks statuses, exact
 * error bodies and reply shapes. Each test starts from a fresh double made in init(), with two
 * shops, three users and a "/things/" collection that stands for any signed-in route, and
 * cleanup() destroys it. Requests go through the private get() and post() helpers, which wait for
 * each reply before returning, so the steps of a test run strictly in order. Tokens obtained over
 * HTTP are also checked, expired or looked up directly through the double's auth() object, tying
 * what the client sees to the state the double holds.
 */
#include "HttpCall.h"

#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Collects an object's member names in the order items() yields them. Several checks compare these
// lists as ordered lists, so they fix the member order of replies, not just the set of members.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << json::toQString(key);
    return keys;
}

} // namespace

// The sign-in and account routes over HTTP: credentials, tokens that the
// double issues, checks and expires, and the account changes.
class BackendDoubleAuthTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Seeds "corner" with an active admin ann and an inactive cashier ben, and "market" with cleo,
    // so the sign-in rows can test a wrong shop and an inactive account separately. start() must
    // succeed before any request, or every call in the test would fail to connect.
    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        BackendAuth &auth = m_backend->auth();
        // The shop ids are read from the "id" member of addShop's result and are what addUser
        // links each user to.
        const QString shopId = json::stringOr(auth.addShop(QStringLiteral("corner"), {{"name", "Corner Shop"}}), "id");
        const QString otherShopId = json::stringOr(auth.addShop(QStringLiteral("market")), "id");
        auth.addUser(shopId, QStringLiteral("ann"), QStringLiteral("secret1"), QStringLiteral("admin"));
        auth.addUser(shopId, QStringLiteral("ben"), QStringLiteral("secret2"), QStringLiteral("cashier"),
                     {{"is_active", false}});
        auth.addUser(otherShopId, QStringLiteral("cleo"), QStringLiteral("secret3"), QStringLiteral("cashier"));
        // A collection with no required fields, used only to probe whether a token is accepted.
        m_backend->addCollection(QStringLiteral("/things/"));
        QVERIFY(m_backend->start());
    }

    void cleanup() { m_backend.reset(); }

    // Each row gives a request body, the expected status and, for refusals, the exact reply bytes.
    // Every refused credential gets the same message, whatever was wrong with it.
    void signInChecksTheCredentials_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer"); // empty: a sign-in reply
        const QByteArray refused("{\"detail\":\"No active account found with the given credentials\"}");
        QTest::newRow("right password") << credentials("corner", "ann", "secret1") << 200 << QByteArray();
        QTest::newRow("wrong password") << credentials("corner", "ann", "secret2") << 401 << refused;
        // Passwords are compared case by case: "SECRET1" is refused although "secret1" works.
        QTest::newRow("password in another case") << credentials("corner", "ann", "SECRET1") << 401 << refused;
        QTest::newRow("unknown user") << credentials("corner", "zoe", "secret1") << 401 << refused;
        // cleo exists, but only under "market", so naming "corner" must refuse her.
        QTest::newRow("user of another shop") << credentials("corner", "cleo", "secret3") << 401 << refused;
        QTest::newRow("unknown shop") << credentials("nowhere", "ann", "secret1") << 401 << refused;
        QTest::newRow("inactive user") << credentials("corner", "ben", "secret2") << 401 << refused;
        // A missing field is a 400 validation error keyed by the field name, unlike the 401 given
        // for bad credentials.
        QTest::newRow("missing password") << QByteArray("{\"shop_username\": \"corner\", \"username\": \"ann\"}")
                                          << 400 << QByteArray("{\"password\":[\"This field is required.\"]}");
    }

    // Refusals are matched byte for byte and end the row; only the success row goes on to inspect
    // the sign-in reply.
    void signInChecksTheCredentials()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);

        const auto reply = post("/auth/login/", body);
        QCOMPARE(reply.status, status);
        if (!answer.isEmpty()) {
            QCOMPARE(reply.body, answer);
            return;
        }
        const Json signIn = reply.json();
        // The success reply has exactly these four members, in this order.
        QCOMPARE(keysOf(signIn), QStringList({"access", "refresh", "user", "shop"}));
        // Only the first three user members are pinned by name; the next two lines fix how many
        // members the user and shop objects have.
        QCOMPARE(keysOf(signIn["user"]).mid(0, 3), QStringList({"id", "username", "email"}));
        QCOMPARE(keysOf(signIn["user"]).size(), 31);
        QCOMPARE(keysOf(signIn["shop"]).size(), 23);
        QCOMPARE(json::displayText(signIn["user"]["role"]), QStringLiteral("admin"));
        QCOMPARE(json::displayText(signIn["user"]["shop_name"]), QStringLiteral("Corner Shop"));
        // Comparing dumps checks that the user's shop_id equals the shop's id in both value and
        // JSON type.
        QCOMPARE(http::dump(signIn["user"]["shop_id"]), http::dump(signIn["shop"]["id"]));
        QVERIFY(signIn["user"]["last_login"].is_string());
        QVERIFY(signIn["shop"]["latitude"].is_number_float());
        // The issued tokens are also checked on the double itself, not only by using them.
        QVERIFY(m_backend->auth().isAccessTokenValid(json::stringOr(signIn, "access")));
        QVERIFY(m_backend->auth().isRefreshTokenValid(json::stringOr(signIn, "refresh")));
    }

    // A live access token opens both a collection route and the profile route; no token, a made-up
    // token and an expired token are each refused.
    void signedInRoutesNeedAValidToken()
    {
        const QString access = signIn()["access"].get<std::string>().c_str();
        QCOMPARE(get("/things/", access).status, 200);
        QCOMPARE(get("/auth/profile/", access).status, 200);

        const auto withoutToken = get("/things/");
        QCOMPARE(withoutToken.status, 401);
        QCOMPARE(withoutToken.body, QByteArray("{\"detail\":\"Authentication credentials were not provided.\"}"));
        // An unknown token gets a reply whose "code" is token_not_valid, which differs from the
        // missing-credentials detail above.
        QCOMPARE(json::displayText(get("/things/", QStringLiteral("forged")).json()["code"]), QStringLiteral("token_not_valid"));

        // Expiring one token through the double makes both routes refuse it, and the double can no
        // longer map it to a user.
        m_backend->auth().expireAccessToken(access);
        QCOMPARE(get("/things/", access).status, 401);
        QCOMPARE(get("/auth/profile/", access).status, 401);
        QVERIFY(!m_backend->auth().userForAccessToken(access));
    }

    // All access tokens are expired first, so the refresh is the only way back in. The same
    // refresh body is posted twice: the first call returns a new pair whose access token works,
    // and the second is refused, so a refresh token serves once.
    void refreshGivesNewTokensOnce()
    {
        const Json tokens = signIn();
        m_backend->auth().expireAllAccessTokens();
        // Builds the JSON body {"refresh": ...} by hand from the refresh token string.
        const QByteArray body = "{\"refresh\": \"" + QByteArray::fromStdString(tokens["refresh"].get<std::string>()) + "\"}";

        const auto refreshed = post("/auth/token/refresh/", body);
        QCOMPARE(refreshed.status, 200);
        QCOMPARE(keysOf(refreshed.json()), QStringList({"access", "refresh"}));
        QCOMPARE(get("/things/", json::stringOr(refreshed.json(), "access")).status, 200);

        const auto again = post("/auth/token/refresh/", body);
        QCOMPARE(again.status, 401);
        QCOMPARE(again.body, QByteArray("{\"detail\":\"Token is invalid or expired\",\"code\":\"token_not_valid\"}"));
    }

    // The verify route answers 200 with an empty object for a live access token, 401 once it has
    // expired, and 400 when the "token" member is missing.
    void verifyAcceptsOnlyLiveTokens()
    {
        const QString access = signIn()["access"].get<std::string>().c_str();
        const QByteArray body = "{\"token\": \"" + access.toUtf8() + "\"}";
        const auto valid = post("/auth/verify/", body);
        QCOMPARE(valid.status, 200);
        QCOMPARE(valid.body, QByteArray("{}"));

        m_backend->auth().expireAllAccessTokens();
        QCOMPARE(post("/auth/verify/", body).status, 401);
        QCOMPARE(post("/auth/verify/", "{}").status, 400);
    }

    // The profile is the user object with the shop appended as its last member, and that shop
    // equals the one returned by sign-in.
    void profileIsTheUserWithTheirShop()
    {
        const Json tokens = signIn();
        const Json profile = get("/auth/profile/", json::stringOr(tokens, "access")).json();
        QCOMPARE(json::displayText(profile["username"]), QStringLiteral("ann"));
        QCOMPARE(keysOf(profile).last(), QStringLiteral("shop"));
        QCOMPARE(http::dump(profile["shop"]), http::dump(tokens["shop"]));
    }

    // After logout the same refresh token is refused by the refresh route. A logout body with no
    // "refresh" member is a 400.
    void logoutEndsTheRefreshToken()
    {
        const Json tokens = signIn();
        const QByteArray body = "{\"refresh\": \"" + QByteArray::fromStdString(tokens["refresh"].get<std::string>()) + "\"}";
        QCOMPARE(post("/auth/logout/", body).status, 200);
        QCOMPARE(post("/auth/token/refresh/", body).status, 401);
        QCOMPARE(post("/auth/logout/", "{}").status, 400);
    }

    // Registration creates the shop and its admin user in one call and returns tokens under
    // "access_token" and "refresh_token", unlike sign-in's "access" and "refresh". The returned
    // access token works at once and the new credentials sign in. A second registration with the
    // same shop_username is refused with a field error.
    void registrationCreatesAShopAndItsAdmin()
    {
        const QByteArray body = "{\"shop_username\": \"kiosk\", \"username\": \"dan\", \"email\": \"dan@kiosk.test\", "
                                "\"first_name\": \"Dan\", \"last_name\": \"Lee\", \"password\": \"pass99\", "
                                "\"phone_number\": \"+256700111222\"}";
        const auto created = post("/auth/register/", body);
        QCOMPARE(created.status, 201);
        const Json reply = created.json();
        QCOMPARE(keysOf(reply), QStringList({"user", "shop", "access_token", "refresh_token"}));
        QCOMPARE(json::displayText(reply["user"]["role"]), QStringLiteral("admin"));
        // The request's phone_number comes back as the user's "phone".
        QCOMPARE(json::displayText(reply["user"]["phone"]), QStringLiteral("+256700111222"));
        QCOMPARE(http::dump(reply["user"]["shop_id"]), http::dump(reply["shop"]["id"]));
        QCOMPARE(get("/things/", json::stringOr(reply, "access_token")).status, 200);
        QCOMPARE(post("/auth/login/", credentials("kiosk", "dan", "pass99")).status, 200);

        const auto taken = post("/auth/register/", body);
        QCOMPARE(taken.status, 400);
        QCOMPARE(taken.body, QByteArray("{\"shop_username\":[\"A shop with this username already exists.\"]}"));
    }

    // Each row gives the change-password body, the expected status and the password that must sign
    // in afterwards. Whenever the change is refused, the old password stays valid.
    void changePasswordNeedsTheOldOne_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("passwordAfter");
        QTest::newRow("changed") << passwords("secret1", "better2", "better2") << 200 << "better2";
        QTest::newRow("wrong old password") << passwords("nope", "better2", "better2") << 400 << "secret1";
        QTest::newRow("confirmation differs") << passwords("secret1", "better2", "better3") << 400 << "secret1";
    }

    // Each row signs in first, then posts the change with the access token, then proves which
    // password now works. The final post repeats the body without a token and must get 401 in
    // every row.
    void changePasswordNeedsTheOldOne()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QString, passwordAfter);
        const QString access = signIn()["access"].get<std::string>().c_str();

        QCOMPARE(post("/auth/change-password/", body, access).status, status);
        QCOMPARE(post("/auth/login/", credentials("corner", "ann", passwordAfter.toUtf8())).status, 200);
        QCOMPARE(post("/auth/change-password/", body).status, 401);
    }

    // The reply to a reset request must not reveal whether the name exists: a known name and an
    // unknown name get identical bodies, and only an empty name is a 400.
    void resetPasswordAnswersAlikeForAnyName()
    {
        const auto known = post("/auth/reset-password/", "{\"username\": \"ann\"}");
        const auto unknown = post("/auth/reset-password/", "{\"username\": \"nobody@example.com\"}");
        QCOMPARE(known.status, 200);
        QCOMPARE(unknown.body, known.body);
        QCOMPARE(post("/auth/reset-password/", "{\"username\": \"\"}").status, 400);
    }

    // Sets location_update_requested on the shop through the double, then posts coordinates as
    // ann. The reply's shop carries the new position, has the request flag cleared and a
    // location_updated_at text, and equals the shop the double now stores. A latitude that is not
    // a number is refused with a field error.
    void locationUpdateStoresThePositionOnTheShop()
    {
        const Json tokens = signIn();
        const QString access = json::stringOr(tokens, "access");
        const QString shopId = json::stringOr(tokens["shop"], "id");
        m_backend->auth().updateShop(shopId, {{"location_update_requested", true}});

        const auto updated = post("/shops/update-location/", "{\"latitude\": 0.3476, \"longitude\": 32.5825}", access);
        QCOMPARE(updated.status, 200);
        const Json shop = updated.json()["shop"];
        QCOMPARE(shop["latitude"].get<double>(), 0.3476);
        QCOMPARE(shop["longitude"].get<double>(), 32.5825);
        QCOMPARE(shop["location_update_requested"].get<bool>(), false);
        QVERIFY(shop["location_updated_at"].is_string());
        // Dumping both sides compares the stored shop and the reply member for member, with types
        // included.
        QCOMPARE(http::dump(*m_backend->auth().shop(shopId)), http::dump(shop));

        QCOMPARE(post("/shops/update-location/", "{\"latitude\": \"north\", \"longitude\": 1}", access).body,
                 QByteArray("{\"latitude\":[\"A valid number is required.\"]}"));
    }

    // signedInAdmin() gives a sign-in style object whose access token is accepted. Calling it
    // twice yields the same user id, so repeated calls refer to one admin.
    void signedInAdminGivesWorkingTokens()
    {
        const Json session = m_backend->signedInAdmin();
        QCOMPARE(json::displayText(session["user"]["role"]), QStringLiteral("admin"));
        QCOMPARE(get("/things/", json::stringOr(session, "access")).status, 200);
        const Json again = m_backend->signedInAdmin();
        QCOMPARE(http::dump(again["user"]["id"]), http::dump(session["user"]["id"]));
    }

    // With auth switched off, collection routes answer without a token, but the profile route
    // still needs a signed-in user and answers 401.
    void authCanBeSwitchedOffForRouteTests()
    {
        m_backend->setAuthRequired(false);
        QCOMPARE(get("/things/").status, 200);
        QCOMPARE(get("/auth/profile/").status, 401); // it has no user to show
    }

private:
    // Joins the raw bytes into a sign-in body, so the values must hold no quote or backslash to
    // keep the JSON well formed.
    static QByteArray credentials(const QByteArray &shop, const QByteArray &user, const QByteArray &password)
    {
        return "{\"shop_username\": \"" + shop + "\", \"username\": \"" + user + "\", \"password\": \"" + password
            + "\"}";
    }

    // Builds the change-password body from the old password, the new one and its confirmation in
    // the same way.
    static QByteArray passwords(const QByteArray &old, const QByteArray &fresh, const QByteArray &confirm)
    {
        return "{\"old_password\": \"" + old + "\", \"new_password\": \"" + fresh + "\", \"new_password_confirm\": \""
            + confirm + "\"}";
    }

    // Signs in as ann at "corner" with her seeded password and returns the parsed reply. Rows that
    // change that password must call it before the change.
    Json signIn() { return post("/auth/login/", credentials("corner", "ann", "secret1")).json(); }

    // Sends a GET to the double's URL for path and waits for the result. An empty token means no
    // Authorization header at all, not an empty bearer.
    http::Result get(const char *path, const QString &token = {})
    {
        return testing::await(http::call(m_nam, QStringLiteral("GET"), m_backend->url(QString::fromLatin1(path)), {},
                                         token.isEmpty() ? http::Headers() : http::bearer(token)));
    }

    // Like get(), but posts body.
    http::Result post(const char *path, const QByteArray &body, const QString &token = {})
    {
        return testing::await(http::call(m_nam, QStringLiteral("POST"), m_backend->url(QString::fromLatin1(path)), body,
                                         token.isEmpty() ? http::Headers() : http::bearer(token)));
    }

    // Created in init() and reset in cleanup(), so no users, tokens or scripts carry over from one
    // test to the next.
    std::unique_ptr<BackendDouble> m_backend;
    QNetworkAccessManager m_nam;
};

TESOKA_TEST(BackendDoubleAuthTest);
#include "BackendDoubleAuthTest.moc"
