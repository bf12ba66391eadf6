/*
 * Tests StartLocation::fromArguments, which reads the --open option from an argument list, and the
 * first landing after start-up when a start location is set on startLocationProvider. The landing
 * tests set the location before the router is first read, then set a session and expect the router
 * to land on the opened location, or on the usual target where the access rules turn it away. A
 * sign-in after signing out is expected to land as usual, so the opened location is used for the
 * first landing only.
 */
#include "ShellFixture.h"

#include "routes/StartLocation.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>

// "--open LOCATION": the first landing after start-up shows the location in
// place of the landing route, through the same rules as any navigation.
class StartLocationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Both --open VALUE and --open=VALUE are accepted; an --open with nothing after it or with a
    // blank value gives no location, and a path that follows another option is not taken.
    void theOptionIsReadFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("location"); // empty: none

        QTest::newRow("value after the option") << QStringList{"tesoka", "--open", "/more/stock-transfers"}
                                                << "/more/stock-transfers";
        QTest::newRow("value joined by =") << QStringList{"tesoka", "--open=/supplier/cart", "--api-url", "x"}
                                           << "/supplier/cart";
        QTest::newRow("absent") << QStringList{"tesoka", "--api-url", "/supplier/cart"} << "";
        QTest::newRow("last without a value") << QStringList{"tesoka", "--open"} << "";
        QTest::newRow("blank") << QStringList{"tesoka", "--open", " "} << "";
    }

    void theOptionIsReadFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, location);
        // value_or maps no location to an empty string, matching the table's empty column.
        const std::optional<QString> read = StartLocation::fromArguments(arguments);
        QCOMPARE(read.value_or(QString()), location);
    }

    void theFirstLandingShowsTheOpenedLocation_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<bool>("restored"); // else signed in on the sign-in screen
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("routeName"); // empty: the not-found page

        QTest::newRow("admin signs in to the transfers")
            << "admin" << false << "/more/stock-transfers" << "/more/stock-transfers" << "stock-transfers";
        QTest::newRow("admin's restored session opens the transfers")
            << "admin" << true << "/more/stock-transfers" << "/more/stock-transfers" << "stock-transfers";
        QTest::newRow("stock orders") << "admin" << false << "/supplier/orders" << "/supplier/orders"
                                      << "order-history";
        QTest::newRow("stock-order cart") << "admin" << true << "/supplier/cart" << "/supplier/cart" << "cart";
        QTest::newRow("without the inventory right lands home")
            << "salesCashier" << false << "/more/stock-transfers" << "/home" << "home";
        QTest::newRow("restored without the inventory right lands home")
            << "salesCashier" << true << "/more/stock-transfers" << "/home" << "home";
        QTest::newRow("unknown location") << "admin" << false << "/more/nowhere?x=1" << "/more/nowhere?x=1" << "";
        QTest::newRow("the sign-in screen lands as usual") << "salesCashier" << false << "/login" << "/sale" << "sale";
    }

    // A restored row starts from the initial session, so the router waits on the splash at / as
    // during the start-up check; otherwise it starts on /login. The session set next decides the
    // landing, and an empty route name marks the not-found page, whose text repeats the opened
    // location with its query.
    void theFirstLandingShowsTheOpenedLocation()
    {
        QFETCH(QString, session);
        QFETCH(bool, restored);
        QFETCH(QString, opened);
        QFETCH(QString, expected);
        QFETCH(QString, routeName);
        ShellHarness harness;
        harness.container.read(startLocationProvider).set(opened);
        if (restored)
            harness.auth().set(AuthState::initial()); // the start-up check has not ended
        AppRouter &router = harness.router();
        QCOMPARE(router.location(), restored ? QStringLiteral("/") : QStringLiteral("/login"));

        harness.auth().set(sessionNamed(session));

        QCOMPARE(router.location(), expected);
        QCOMPARE(router.currentState().name, routeName);
        if (routeName.isEmpty()) {
            const auto *text = router.currentPage()->findChild<QLabel *>();
            QVERIFY(text);
            QCOMPARE(text->text(), "Page not found: " + opened);
        }
    }

    // The first admin sign-in lands on the start location; after signing out, the second sign-in
    // is expected on /home.
    void laterSignInsLandAsUsual()
    {
        ShellHarness harness;
        harness.container.read(startLocationProvider).set(QStringLiteral("/more/stock-transfers"));
        AppRouter &router = harness.router();
        harness.auth().set(sessionNamed(QStringLiteral("admin")));
        QCOMPARE(router.location(), QStringLiteral("/more/stock-transfers"));

        harness.auth().set(AuthState::unauthenticated());
        QCOMPARE(router.location(), QStringLiteral("/login"));
        harness.auth().set(sessionNamed(QStringLiteral("admin")));
        QCOMPARE(router.location(), QStringLiteral("/home"));
    }
};

TESOKA_TEST(StartLocationTest);
#include "StartLocationTest.moc"
