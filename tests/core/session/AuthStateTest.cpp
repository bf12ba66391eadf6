/*
 * Checks AuthState across its five cases: initial, loading, authenticated, unauthenticated and
 * error. Only the authenticated case has a user. when calls the handler for the current case,
 * maybeWhen falls back to orElse, and mapOrNull gives nullopt for cases without a handler. The
 * tests also cover equality with matching hashes, and text forms that never show a token. The user
 * and shop come from the session fixtures' reply JSON.
 */
#include "SessionFixtures.h"
#include "features/auth/models/AuthState.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

UserModel user() { return UserModel::fromJson(replyUserJson()); }
ShopModel shop() { return ShopModel::fromJson(replyShopJson()); }

// The refresh parameter lets rows differ only in their refresh token.
AuthState signedIn(const QString &refresh = QStringLiteral("refresh-token-B"))
{
    return AuthState::authenticated(user(), shop(), QStringLiteral("access-token-A"), refresh);
}

} // namespace

// Registers AuthState with the meta-type system so that QTest data columns can hold it.
Q_DECLARE_METATYPE(AuthState)

class AuthStateTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyAnAuthenticatedStateHasAUser()
    {
        // None of the other four cases has a user; each state's text form names the failing row.
        for (const AuthState &state : {AuthState::initial(), AuthState::loading(), AuthState::unauthenticated(),
                                       AuthState::error(QStringLiteral("Invalid password."))})
            QVERIFY2(!state.user(), qPrintable(state.toString()));
        QVERIFY(signedIn().user() == user());
        // A default-constructed state equals the initial one.
        QCOMPARE(AuthState(), AuthState::initial());
    }

    void whenCallsTheHandlerOfTheCase()
    {
        const auto greeting = [](const AuthState &state) {
            // Handlers are passed in case order: initial, loading, authenticated, unauthenticated
            // and error.
            return state.when([] { return QStringLiteral("initial"); }, [] { return QStringLiteral("loading"); },
                              [](const UserModel &u, const ShopModel &s, const QString &access,
                                 const std::optional<QString> &refresh) {
                                  return u.fullName() + '@' + s.name + '/' + access + '/' + refresh.value_or("-");
                              },
                              [] { return QStringLiteral("signed out"); },
                              [](const QString &message) { return QStringLiteral("error ") + message; });
        };
        QCOMPARE(greeting(signedIn()), QStringLiteral("Ann Lee@Corner Shop/access-token-A/refresh-token-B"));
        // With an empty access token and no refresh token, value_or gives "-", so the text ends in
        // "//-".
        QCOMPARE(greeting(AuthState::authenticated(user(), shop(), QString(), std::nullopt)),
                 QStringLiteral("Ann Lee@Corner Shop//-"));
        QCOMPARE(greeting(AuthState::loading()), QStringLiteral("loading"));
        QCOMPARE(greeting(AuthState::error("x")), QStringLiteral("error x"));
        QCOMPARE(greeting(AuthState::unauthenticated()), QStringLiteral("signed out"));
    }

    void maybeWhenFallsBackToOrElse()
    {
        const auto errorText = [](const AuthState &state) {
            // Only the error handler is given, so every other case goes to the fallback and yields
            // nullopt.
            return state.maybeWhen<std::optional<QString>>({.error = [](const QString &m) { return m; }},
                                                           [] { return std::nullopt; });
        };
        QCOMPARE(errorText(signedIn()), std::nullopt);
        QCOMPARE(errorText(AuthState::error(QStringLiteral("Invalid password."))),
                 std::optional<QString>(QStringLiteral("Invalid password.")));
    }

    void mapOrNullGivesTheCaseValue()
    {
        // Only the authenticated case is mapped, so an error state yields nullopt.
        const AuthState::MapHandlers<QString> shopName{
            .authenticated = [](const AuthState::Authenticated &a) { return a.shop.name; }};
        QCOMPARE(signedIn().mapOrNull(shopName), std::optional<QString>(QStringLiteral("Corner Shop")));
        QCOMPARE(AuthState::error(QStringLiteral("x")).mapOrNull(shopName), std::nullopt);
    }

    void equality_data()
    {
        QTest::addColumn<AuthState>("a");
        QTest::addColumn<AuthState>("b");
        QTest::addColumn<bool>("equal");

        UserModel otherUser = user();
        // Flipping one permission makes the users differ in a single field, so equality must
        // compare the whole user.
        otherUser.canVoidSales = !otherUser.canVoidSales;
        QTest::newRow("same sign-in") << signedIn() << signedIn() << true;
        QTest::newRow("other refresh token") << signedIn() << signedIn(QStringLiteral("other")) << false;
        // A missing refresh token differs from a set one.
        QTest::newRow("refresh token null")
            << signedIn() << AuthState::authenticated(user(), shop(), "access-token-A", std::nullopt) << false;
        QTest::newRow("other user")
            << signedIn() << AuthState::authenticated(otherUser, shop(), "access-token-A", "refresh-token-B")
            << false;
        QTest::newRow("same error") << AuthState::error("x") << AuthState::error("x") << true;
        QTest::newRow("other error") << AuthState::error("x") << AuthState::error("y") << false;
        QTest::newRow("loading") << AuthState::loading() << AuthState::loading() << true;
        QTest::newRow("initial and unauthenticated") << AuthState::initial() << AuthState::unauthenticated() << false;
        // An error state with an empty message still differs from unauthenticated, just as initial
        // differs from unauthenticated.
        QTest::newRow("error and unauthenticated") << AuthState::error("") << AuthState::unauthenticated() << false;
    }

    void equality()
    {
        QFETCH(AuthState, a);
        QFETCH(AuthState, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        // Equal states must hash equally; unequal states are not checked because hashes may
        // collide.
        if (equal)
            QCOMPARE(qHash(a), qHash(b));
    }

    void textFormNeverShowsAToken()
    {
        const QString text = signedIn().toString();
        QVERIFY(text.startsWith(QStringLiteral("AuthState.authenticated(user: UserModel(id: ")));
        QVERIFY(text.contains(QStringLiteral("shop: ShopModel(id: s-1")));
        QString debugged;
        // The QDebug output is checked alongside toString(), and neither may contain the access or
        // refresh token.
        QDebug(&debugged) << signedIn();
        for (const QString &shown : {text, debugged}) {
            QVERIFY(!shown.contains(QStringLiteral("access-token-A")));
            QVERIFY(!shown.contains(QStringLiteral("refresh-token-B")));
        }
        QCOMPARE(AuthState::error(QStringLiteral("Invalid password.")).toString(),
                 QStringLiteral("AuthState.error(message: Invalid password.)"));
        QCOMPARE(AuthState::unauthenticated().toString(), QStringLiteral("AuthState.unauthenticated()"));
    }
};

TESOKA_TEST(AuthStateTest);
#include "AuthStateTest.moc"
