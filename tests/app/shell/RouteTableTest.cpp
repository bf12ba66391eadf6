/*
 * Checks the route table and its access rules through ShellHarness: each test opens a named
 * session at a location and reads where the router ended, the current route's name and the page it
 * built. The redirects table covers most rules. It maps a session and a requested location to the
 * landing location and route name, covering the waiting splash, sign-in redirects, access by role
 * and by permission flag, and locations that show another route. Other tests cast the current page
 * to its screen class to check that path segments and query items reach the screen as ids, names,
 * filters and ranges. The last two tests cover the not-found page and the router following session
 * changes.
 */
#include "ShellFixture.h"

#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
#include "features/inventory/screens/EditProductScreen.h"
#include "features/inventory/screens/ProductDetailScreen.h"
#include "features/inventory/screens/ReceiveStockScreen.h"
#include "features/reports/screens/CashflowTimelineScreen.h"
#include "features/reports/screens/ExpensesBreakdownScreen.h"
#include "features/reports/screens/ProfitBreakdownScreen.h"
#include "features/reports/screens/SalesBreakdownScreen.h"
#include "features/stock_transfers/screens/StockTransferDetailScreen.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>

class RouteTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void redirects_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("routeName");

        // An initial session holds every location on the splash at /, while a loading session
        // leaves the location as asked; signed-out and failed sessions are both sent to /login,
        // except for /forgot-password.
        QTest::newRow("initial session waits on the splash") << "initial" << "/more/users" << "/" << "splash";
        QTest::newRow("loading session redirects nothing") << "loading" << "/more/users" << "/more/users" << "users";
        QTest::newRow("signed-out deep link ends on sign-in")
            << "signedOut" << "/more/reports/sales" << "/login" << "login";
        QTest::newRow("failed sign-in counts as signed out") << "failed" << "/home" << "/login" << "login";
        QTest::newRow("signed out may reset the password")
            << "signedOut" << "/forgot-password" << "/forgot-password" << "forgot-password";
        // A cashier without flags is sent to /home from reports, both the menu and a single
        // report, and so is a manager from users, settings, units and categories. Sessions come
        // from sessionNamed, so Admin with a capital is not a named session but a role, and it is
        // expected to pass as admin.
        QTest::newRow("cashier without report flag") << "salesCashier" << "/more/reports/sales" << "/home" << "home";
        QTest::newRow("cashier without report flag on the menu") << "salesCashier" << "/more/reports" << "/home" << "home";
        QTest::newRow("manager opens the reports menu") << "manager" << "/more/reports" << "/more/reports" << "reports";
        QTest::newRow("manager opens reports") << "manager" << "/more/reports/sales" << "/more/reports/sales"
                                               << "sales-report";
        QTest::newRow("manager on users") << "manager" << "/more/users" << "/home" << "home";
        QTest::newRow("role Admin passes lower-cased") << "Admin" << "/more/users" << "/more/users" << "users";
        QTest::newRow("manager on settings") << "manager" << "/more/settings" << "/home" << "home";
        QTest::newRow("manager on units") << "manager" << "/more/units" << "/home" << "home";
        QTest::newRow("admin on units") << "admin" << "/more/units" << "/more/units" << "units";
        QTest::newRow("manager on product categories") << "manager" << "/more/categories" << "/home" << "home";
        QTest::newRow("admin on product categories")
            << "admin" << "/more/categories" << "/more/categories" << "product-categories";
        // The cash drawer opens for a manager or for a cashier with canManageExpenses; a
        // sales-only cashier may view a product detail but not add a product, which the stock
        // cashier with canManageStock may.
        QTest::newRow("manager on the cash drawer") << "manager" << "/more/cashdrawer" << "/more/cashdrawer"
                                                    << "cashdrawer";
        QTest::newRow("cashier with the expense flag on the cash drawer")
            << "expenseCashier" << "/more/cashdrawer" << "/more/cashdrawer" << "cashdrawer";
        QTest::newRow("sales-only cashier on the cash drawer") << "salesCashier" << "/more/cashdrawer" << "/home"
                                                               << "home";
        QTest::newRow("sales-only cashier on suppliers") << "salesCashier" << "/supplier" << "/home" << "home";
        QTest::newRow("sales-only cashier on purchases") << "salesCashier" << "/more/purchases" << "/home" << "home";
        QTest::newRow("manager on purchases") << "manager" << "/more/purchases" << "/more/purchases" << "purchases";
        QTest::newRow("stock cashier adds a product") << "stockCashier" << "/inventory/add" << "/inventory/add"
                                                      << "add-product";
        QTest::newRow("sales-only cashier adds a product") << "salesCashier" << "/inventory/add" << "/home" << "home";
        QTest::newRow("sales-only cashier sees a product")
            << "salesCashier" << "/inventory/detail/4" << "/inventory/detail/4" << "product-detail";
        // Signed-in users on /login or /signup land on their start page, /sale for a sales-only
        // cashier and /home for a manager, while /forgot-password stays open in either state.
        QTest::newRow("sales-only user on sign-in lands on the sale") << "salesCashier" << "/login" << "/sale"
                                                                      << "sale";
        QTest::newRow("manager on sign-in lands home") << "manager" << "/login" << "/home" << "home";
        QTest::newRow("signed in on sign-up lands") << "manager" << "/signup" << "/home" << "home";
        QTest::newRow("signed in may open forgot-password")
            << "manager" << "/forgot-password" << "/forgot-password" << "forgot-password";
        // Some locations show another route and have the location itself rewritten: profit-loss
        // lands on the financial report, and editing a cash-book entry lands on the cash book.
        QTest::newRow("profit and loss shows the financial report")
            << "manager" << "/more/reports/profit-loss" << "/more/reports/financial" << "financial-report";
        QTest::newRow("editing a cash-book entry shows the cash book")
            << "manager" << "/more/cashflow/edit/7" << "/more/cashflow" << "cashflow";
        // Customers lie outside the shell and are open even to a sales-only cashier.
        QTest::newRow("customers are outside the shell") << "salesCashier" << "/customers" << "/customers"
                                                         << "customers";
    }

    // The route name is compared as well as the location, so a row fails if the right path is
    // reached under another route.
    void redirects()
    {
        QFETCH(QString, session);
        QFETCH(QString, location);
        QFETCH(QString, expected);
        QFETCH(QString, routeName);
        ShellHarness harness;
        AppRouter &router = harness.open(session, location);
        QCOMPARE(router.location(), expected);
        QCOMPARE(router.currentState().name, routeName);
    }

    // The trailing segment of the detail path reaches the screen as a string id, 7 here.
    void recordScreensGetTheIdOfTheirPath()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/more/stock-transfers/detail/7"));
        const auto *transfer = qobject_cast<StockTransferDetailScreen *>(router.currentPage());
        QVERIFY(transfer);
        QCOMPARE(transfer->id(), QString("7"));
    }

    // The category query item becomes the breakdown's app bar title, and the timeline's startDate,
    // endDate and type items become its filter key. The loop then checks four report routes by the
    // object name of their page, and QVERIFY2 names the failing one; a missing page fails the null
    // check before objectName is read.
    void reportRoutesShowTheirScreens()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/more/reports/expenses-breakdown?category=rent"));
        const auto *breakdown = qobject_cast<ExpensesBreakdownScreen *>(router.currentPage());
        QVERIFY(breakdown);
        QCOMPARE(breakdown->appBar()->title(), QStringLiteral("rent"));
        router.go(QStringLiteral("/more/reports/cashflow-timeline?startDate=2026-03-01&endDate=2026-03-31&type=all"));
        const auto *timeline = qobject_cast<CashflowTimelineScreen *>(router.currentPage());
        QVERIFY(timeline);
        QCOMPARE(timeline->key(), (CashflowTimelineFilters{"2026-03-01", "2026-03-31", QStringLiteral("all")}));
        const QList<std::pair<QString, const char *>> screens{
            {QStringLiteral("/more/reports/cashflow"), "cashflowReportScreen"},
            {QStringLiteral("/more/reports/product-performance"), "productPerformanceScreen"},
            {QStringLiteral("/more/reports/purchases"), "purchaseReportScreen"},
            {QStringLiteral("/more/reports/inventory"), "inventoryReportScreen"},
        };
        for (const auto &[location, objectName] : screens) {
            router.go(location);
            QVERIFY2(router.currentPage() && router.currentPage()->objectName() == QLatin1String(objectName), objectName);
        }
    }

    // Receive, edit and detail routes each pass their trailing segment as the product id; one
    // router moves through all three with go.
    void productScreensGetTheIdOfTheirPath()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/inventory/receive/9"));
        const auto *receive = qobject_cast<ReceiveStockScreen *>(router.currentPage());
        QVERIFY(receive);
        QCOMPARE(receive->productId(), QString("9"));
        router.go(QStringLiteral("/inventory/edit/7"));
        const auto *edit = qobject_cast<EditProductScreen *>(router.currentPage());
        QVERIFY(edit);
        QCOMPARE(edit->id(), QString("7"));
        router.go(QStringLiteral("/inventory/detail/5"));
        const auto *detail = qobject_cast<ProductDetailScreen *>(router.currentPage());
        QVERIFY(detail);
        QCOMPARE(detail->id(), QString("5"));
    }

    // Each row expects the exact class name of the page built for the location, so a page of any
    // other class fails.
    void builtScreensReplaceTheTemporaryPages_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("screen");
        QTest::newRow("purchases") << "/more/purchases" << "PurchasesScreen";
        QTest::newRow("suppliers") << "/supplier" << "SuppliersScreen";
    }

    // metaObject()->className() gives the most derived class that declares Q_OBJECT, so the screen
    // must declare it for its own name to show here.
    void builtScreensReplaceTheTemporaryPages()
    {
        QFETCH(QString, location);
        QFETCH(QString, screen);
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("manager"), location);
        QCOMPARE(QString::fromLatin1(router.currentPage()->metaObject()->className()), screen);
    }

    // An empty name marks the detail row. With no name query item the payments screen is expected
    // to fall back to Customer, and a percent-encoded name arrives decoded, %20 as a space.
    void customerScreensGetTheirArguments_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("name"); // empty: the detail
        QTest::newRow("detail") << "/customers/detail/5" << "";
        QTest::newRow("payments without a name") << "/customers/detail/5/payments" << "Customer";
        QTest::newRow("payments with a name") << "/customers/detail/5/payments?name=Ann%20Lee" << "Ann Lee";
    }
    void customerScreensGetTheirArguments()
    {
        QFETCH(QString, location);
        QFETCH(QString, name);
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), location);
        if (name.isEmpty()) {
            const auto *detail = qobject_cast<CustomerDetailScreen *>(router.currentPage());
            QVERIFY(detail);
            QCOMPARE(detail->id(), QString("5"));
            return;
        }
        const auto *payments = qobject_cast<CustomerPaymentsScreen *>(router.currentPage());
        QVERIFY(payments);
        QCOMPARE(payments->id(), QString("5"));
        QCOMPARE(payments->name(), name);
    }

    // Without query items the sales breakdown defaults to the today period with no start or end
    // date; the profit breakdown takes its period, start and end from the query, each date as an
    // engaged optional.
    void breakdownsGetTheirRange()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/more/reports/sales-breakdown"));
        const auto *sales = qobject_cast<SalesBreakdownScreen *>(router.currentPage());
        QVERIFY(sales);
        QCOMPARE(sales->range().period(), QString("today"));
        QCOMPARE(sales->range().startDate(), std::nullopt);
        QCOMPARE(sales->range().endDate(), std::nullopt);
        router.go(QStringLiteral("/more/reports/profit-breakdown?period=week&startDate=2026-03-01&endDate=2026-03-15"));
        const auto *profit = qobject_cast<ProfitBreakdownScreen *>(router.currentPage());
        QVERIFY(profit);
        QCOMPARE(profit->range().period(), QString("week"));
        QCOMPARE(profit->range().startDate(), std::optional<QString>("2026-03-01"));
        QCOMPARE(profit->range().endDate(), std::optional<QString>("2026-03-15"));
    }

    // The page has no shell and nothing to go back to: "Go Home" leads out.
    void unknownLocationShowsNotFoundWithAWayHome()
    {
        // The not-found text keeps the query of the unknown location; with nothing to pop, the
        // goHome button is the way out, and clicking it is expected to reach /home with
        // router.shell() non-null again.
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("manager"), QStringLiteral("/nowhere?x=1"));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        const auto *text = router.currentPage()->findChild<QLabel *>();
        QVERIFY(text);
        QCOMPARE(text->text(), QStringLiteral("Page not found: /nowhere?x=1"));
        QVERIFY(!router.canPop());
        auto *home = router.currentPage()->findChild<CustomButton *>(QStringLiteral("goHome"));
        QVERIFY(home);
        QCOMPARE(home->text(), QStringLiteral("Go Home"));

        QTest::mouseClick(home, Qt::LeftButton);

        QCOMPARE(router.location(), QStringLiteral("/home"));
        QVERIFY(router.shell());
    }

    // The router follows every change of the session from the splash on.
    void sessionChangesMoveTheRouter()
    {
        // Loading keeps the splash like initial does; a go while signed out is turned back to
        // /login at once, and signing in as a sales cashier lands on that session's start page,
        // /sale.
        ShellHarness harness;
        harness.auth().set(AuthState::initial());
        AppRouter &router = harness.router();
        QCOMPARE(router.location(), QStringLiteral("/"));
        harness.auth().set(AuthState::loading());
        QCOMPARE(router.location(), QStringLiteral("/"));
        harness.auth().set(AuthState::unauthenticated());
        QCOMPARE(router.location(), QStringLiteral("/login"));
        router.go(QStringLiteral("/more/reports/sales"));
        QCOMPARE(router.location(), QStringLiteral("/login"));
        harness.auth().set(sessionNamed(QStringLiteral("salesCashier")));
        QCOMPARE(router.location(), QStringLiteral("/sale"));
        harness.auth().set(AuthState::unauthenticated());
        QCOMPARE(router.location(), QStringLiteral("/login"));
    }
};

TESOKA_TEST(RouteTableTest);
#include "RouteTableTest.moc"
