/*
 * Drives PremiumDesktopMoreScreen through AccountHarness against the backend double. It covers the
 * menu tiles each role and permission flag unlocks, tile proportions at two widths, navigation
 * from tiles and View Profile, the profile card, the four quick-figure cards fed by the dashboard
 * stats and customers endpoints, and sign-out. The helpers read the screen only through object
 * names, accessible names and properties: menu flattens each section into one string, and figure
 * collects a stat card's value, badge, positivity and accent. Tests that depend on loading poll
 * with QTRY because the screen fetches its figures after it is shown.
 */
#include "AccountFixture.h"
#include "core/theme/AppTheme.h"
#include "features/more/screens/PremiumDesktopMoreScreen.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "features/shared/providers/CustomerProviders.h"
#include "support/CustomerRoutes.h"
#include "support/DashboardRoutes.h"
#include "support/TestRunner.h"

namespace {

const QString Get = QStringLiteral("GET");
// Paths as the double records them, used both to script replies and to count requests.
const QString StatsPath = QStringLiteral("/sales/dashboard-stats/");
const QString CustomersPath = QStringLiteral("/customers/");

// Screen builder handed to the harness router for the /more path.
QWidget *more(ProviderContainer &c)
{
    return new PremiumDesktopMoreScreen(c);
}

PremiumDesktopMoreScreen *openMore(AccountHarness &h)
{
    // Only /more gets the real screen; pushes to any other route land on a label named after it.
    h.show(QStringLiteral("/more"), {{QStringLiteral("/more"), more}});
    return h.page<PremiumDesktopMoreScreen>();
}

// The menu as shown: "Section: Title, Title" per section, in order.
QStringList menu(const QWidget *screen)
{
    QStringList sections;
    // Sections and tiles are read in the order findChildren returns them, and the expected strings
    // assume this is their shown order.
    for (QWidget *section : screen->findChildren<QWidget *>(QStringLiteral("menuSection"))) {
        QStringList titles;
        for (QWidget *tile : section->findChildren<QWidget *>(QStringLiteral("menuItem")))
            titles << tile->accessibleName();
        // For example, a manager's first entry reads Business Operations: Reports & Analytics,
        // Expenses, Creditors, Purchases.
        sections << section->accessibleName() + QStringLiteral(": ") + titles.join(QStringLiteral(", "));
    }
    return sections;
}

// One quick-figure card as read from its two labels and its dynamic properties.
struct Figure
{
    QString value;
    QString badge;
    bool positive;
    QColor accent;
};

Figure figure(const QWidget *screen, const QString &card)
{
    // The card and both labels must exist, because their results are used without a null check.
    auto *frame = screen->findChild<QWidget *>(card);
    return {frame->findChild<QLabel *>(QStringLiteral("statValue"))->text(),
            frame->findChild<QLabel *>(QStringLiteral("statBadge"))->text(), frame->property("isPositive").toBool(),
            frame->property("accentColor").value<QColor>()};
}

// Accent colours the cards are compared against, referred to by name in the tests.
const QColor green = argbColor(0xFF34C759);
const QColor red = argbColor(0xFFFF3B30);
const QColor amber = argbColor(0xFFFFB300);

} // namespace

class MoreScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMenuFollowsRoleAndFlags_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QString>("operations");
        QTest::addColumn<QString>("management");
        const QString all = QStringLiteral("Customers, Cash Drawer, Staff Management, HRM, Units of Measure, "
                                           "Product Categories, Settings");
        // Titles are listed in shown order; a cashier with no flags sees only Creditors, plus
        // Customers and HRM.
        QTest::newRow("cashier") << "cashier" << "" << "Creditors" << "Customers, HRM";
        QTest::newRow("manager") << "manager" << ""
                                 << "Reports & Analytics, Expenses, Creditors, Purchases"
                                 << "Customers, Cash Drawer, HRM";
        QTest::newRow("admin") << "admin" << "" << "Reports & Analytics, Expenses, Creditors, Purchases" << all;
        // Upper-case ADMIN gets the same menu as admin, so the role is matched without regard to
        // case.
        QTest::newRow("ADMIN") << "ADMIN" << "" << "Reports & Analytics, Expenses, Creditors, Purchases" << all;
        // Each flag adds its own entries to a cashier's operations: expenses adds Expenses and
        // Purchases, stock adds Purchases, and reports adds Reports & Analytics.
        QTest::newRow("cashier with expenses") << "cashier" << "can_manage_expenses" << "Expenses, Creditors, Purchases"
                                               << "Customers, HRM";
        QTest::newRow("cashier with stock") << "cashier" << "can_manage_stock" << "Creditors, Purchases"
                                            << "Customers, HRM";
        QTest::newRow("cashier with reports") << "cashier" << "can_view_reports"
                                              << "Reports & Analytics, Creditors" << "Customers, HRM";
    }
    void theMenuFollowsRoleAndFlags()
    {
        QFETCH(QString, role);
        QFETCH(QString, flag);
        QFETCH(QString, operations);
        QFETCH(QString, management);
        AccountHarness h;
        // The double gives managers and admins every flag; a cashier gets only the one named.
        Json fields = Json::object();
        // The flag becomes a true boolean field on the staff record the double returns.
        if (!flag.isEmpty())
            fields[json::toStd(flag)] = true;
        h.signIn(role, fields);
        PremiumDesktopMoreScreen *screen = openMore(h);
        QCOMPARE(menu(screen), QStringList({QStringLiteral("Business Operations: ") + operations,
                                            QStringLiteral("Management: ") + management}));
    }

    void signedOutOnlyTheEntriesForEveryoneShow()
    {
        AccountHarness h;
        PremiumDesktopMoreScreen *screen = openMore(h);
        // Without a session the menu matches that of a cashier with no flags, and the profile card
        // reports the missing sign-in.
        QCOMPARE(menu(screen), QStringList({QStringLiteral("Business Operations: Creditors"),
                                            QStringLiteral("Management: Customers, HRM")}));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileCardMessage"))->text(),
                 QStringLiteral("Not authenticated"));
    }

    void tilesAreAsWideAsHighTimes1_4AndGrowForTheirContent_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("proportional");
        QTest::newRow("1280 wide") << 1280 << true;
        // 784 is the width left for the page inside the shell at 1024 x 600, where the tiles grow
        // for their content and lose the 1.4 ratio.
        QTest::newRow("in the shell at 1024 x 600") << 784 << false;
    }
    void tilesAreAsWideAsHighTimes1_4AndGrowForTheirContent()
    {
        QFETCH(int, width);
        QFETCH(bool, proportional);
        AccountHarness h;
        h.signIn(QStringLiteral("admin"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        h.window->resize(width, 600);
        const auto tiles = screen->findChildren<QWidget *>(QStringLiteral("menuItem"));
        // An admin sees 11 tiles, four in operations and seven in management.
        QCOMPARE(tiles.size(), 11);
        // QTRY waits for the layout to follow the resize before the tiles are measured.
        QTRY_VERIFY(tiles.first()->width() < width / 4);
        for (QWidget *tile : tiles) {
            // The tile widget reaches 6 pixels beyond its card on every side.
            const qreal ratio = (tile->width() - 12) / qreal(tile->height() - 12);
            // No tile is shorter than its height for its width, so its content fits; the failure
            // message names the tile.
            QVERIFY2(tile->height() >= tile->heightForWidth(tile->width()), qPrintable(tile->accessibleName()));
            // At 1280 every ratio lies within 0.02 of 1.4, and at 784 none does.
            QCOMPARE(qAbs(ratio - 1.4) < 0.02, proportional);
            QCOMPARE(tile->height(), tiles.first()->height());
        }
    }

    void aTileAndViewProfilePushTheirRoutes_data()
    {
        QTest::addColumn<QString>("title"); // empty: View Profile
        QTest::addColumn<QString>("location");
        QTest::newRow("view profile") << "" << "/more/profile";
        QTest::newRow("creditors") << "Creditors" << "/creditors";
        QTest::newRow("units") << "Units of Measure" << "/more/units";
        QTest::newRow("reports") << "Reports & Analytics" << "/more/reports";
    }
    void aTileAndViewProfilePushTheirRoutes()
    {
        QFETCH(QString, title);
        QFETCH(QString, location);
        AccountHarness h;
        h.signIn(QStringLiteral("admin"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        // The View Profile button is the default target, and a tile whose accessible name matches
        // the title replaces it.
        QWidget *target = screen->findChild<QWidget *>(QStringLiteral("viewProfileButton"));
        for (QWidget *tile : screen->findChildren<QWidget *>(QStringLiteral("menuItem"))) {
            if (tile->accessibleName() == title)
                target = tile;
        }
        QTest::mouseClick(target, Qt::LeftButton);
        QTRY_COMPARE(h.router->location(), location);
        // canPop shows that the route was pushed over /more rather than replacing it.
        QVERIFY(h.router->canPop());
    }

    void theProfileCardShowsUserShopAndRole()
    {
        AccountHarness h;
        h.signIn(QStringLiteral("Manager"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        // The user ann gives the avatar the accessible name AN.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("moreAvatar"))->accessibleName(), QStringLiteral("AN"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileCardUsername"))->text(), QStringLiteral("ann"));
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileCardShop"))->text(), QStringLiteral("Corner Shop"));
        // The role shows as it was given at sign-in, capital included.
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileCardRole"))->text(), QStringLiteral("Manager"));
    }

    void backendTextIsShownLiterally()
    {
        AccountHarness h;
        // A shop name holding markup and an entity shows whether the card interprets backend text.
        h.signIn(QStringLiteral("Manager"), Json::object(), QStringLiteral("<h1>Corner</h1> &amp; Shop"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        auto *shop = screen->findChild<QLabel *>(QStringLiteral("profileCardShop"));
        QCOMPARE(shop->text(), QStringLiteral("<h1>Corner</h1> &amp; Shop"));
        // Both labels are set to plain text instead of Qt's default of detecting rich text
        // automatically.
        QCOMPARE(shop->textFormat(), Qt::PlainText);
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("profileCardUsername"))->textFormat(), Qt::PlainText);
    }

    void theQuickFiguresComeFromTheDayAndTheCreditors_data()
    {
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("lowStock");
        QTest::addColumn<QStringList>("credits");
        QTest::addColumn<QString>("outstanding");
        QTest::addColumn<QString>("creditorsBadge");
        QTest::newRow("quiet day, no creditors") << 0 << 0 << QStringList() << "UGX 0" << "0 creditors";
        // Outstanding is the sum of current credits: 150000.00 plus 25000.50 is 175000.50, shown
        // rounded as UGX 175,001; the paid-up customer at 0.00 counts as no creditor.
        QTest::newRow("busy day, two creditors") << 3 << 3 << QStringList({"150000.00", "25000.50"}) << "UGX 175,001"
                                                 << "2 creditors";
    }
    void theQuickFiguresComeFromTheDayAndTheCreditors()
    {
        QFETCH(int, sales);
        QFETCH(int, lowStock);
        QFETCH(QStringList, credits);
        QFETCH(QString, outstanding);
        QFETCH(QString, creditorsBadge);
        AccountHarness h;
        installCustomerRoutes(h.backend);
        for (const QString &credit : credits)
            addCustomer(h.backend, {{"name", "Jo"}, {"current_credit", json::toStd(credit)}});
        addCustomer(h.backend, {{"name", "Paid up"}, {"current_credit", "0.00"}});
        // Every stats request gets this reply; the products and low-stock cards read
        // total_products and low_stock_count.
        h.backend.scriptAlways(Get, StatsPath,
                               BackendReply::json(200, {{"today_revenue", 1000},
                                                        {"today_sales_count", sales},
                                                        {"total_products", 42},
                                                        {"low_stock_count", lowStock},
                                                        {"total_customers", 5},
                                                        {"active_customers", 4}}));
        h.signIn(QStringLiteral("admin"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        // Waiting on both the products and outstanding values covers both loads, which finish
        // independently.
        QTRY_COMPARE(figure(screen, QStringLiteral("productsCard")).value, QStringLiteral("42"));
        QTRY_COMPARE(figure(screen, QStringLiteral("outstandingCard")).value, outstanding);
        // Opening the screen asks for the stats exactly once.
        QCOMPARE(h.backend.requestCount(Get, StatsPath), 1);

        const Figure today = figure(screen, QStringLiteral("todaysSalesCard"));
        QCOMPARE(today.value, QString::number(sales));
        QCOMPARE(today.badge, QStringLiteral("sales"));
        QCOMPARE(today.positive, sales > 0);
        const Figure products = figure(screen, QStringLiteral("productsCard"));
        QCOMPARE(products.badge, QStringLiteral("in stock"));
        QVERIFY(products.positive);
        const Figure low = figure(screen, QStringLiteral("lowStockCard"));
        QCOMPARE(low.value, QString::number(lowStock));
        QCOMPARE(low.badge, QStringLiteral("items"));
        // Low stock counts as positive only at zero, and its accent moves from green to red as
        // soon as any item is low.
        QCOMPARE(low.positive, lowStock == 0);
        QCOMPARE(low.accent, lowStock == 0 ? green : red);
        const Figure owed = figure(screen, QStringLiteral("outstandingCard"));
        QCOMPARE(owed.badge, creditorsBadge);
        // The outstanding card is positive only with no creditors and turns amber once anyone
        // owes.
        QCOMPARE(owed.positive, credits.isEmpty());
        QCOMPARE(owed.accent, credits.isEmpty() ? green : amber);
    }

    void whileLoadingAndOnFailureTheFiguresSaySo()
    {
        AccountHarness h;
        installDashboardRoutes(h.backend);
        // The first request to each endpoint is held unanswered, keeping the cards in their
        // loading state until released.
        h.backend.scriptOnce(Get, StatsPath, BackendReply::route().held());
        h.backend.scriptOnce(Get, CustomersPath, BackendReply::route().held());
        h.signIn(QStringLiteral("admin"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        // Both held requests must have arrived before the loading state is checked.
        QTRY_COMPARE(h.backend.heldRequestCount(), 2);
        // While loading, every card shows three dots; the outstanding card also reads Loading in
        // amber.
        for (const QString &card : {QStringLiteral("todaysSalesCard"), QStringLiteral("productsCard"),
                                    QStringLiteral("lowStockCard"), QStringLiteral("outstandingCard")})
            QCOMPARE(figure(screen, card).value, QStringLiteral("..."));
        QCOMPARE(figure(screen, QStringLiteral("outstandingCard")).badge, QStringLiteral("Loading"));
        QCOMPARE(figure(screen, QStringLiteral("outstandingCard")).accent, amber);

        // The customer book is not served: its request fails.
        h.backend.releaseHeldRequests();
        // A failed outstanding load shows a hyphen badge and an em dash value, is not positive,
        // and stays amber.
        QTRY_COMPARE(figure(screen, QStringLiteral("outstandingCard")).badge, QStringLiteral("-"));
        const Figure owed = figure(screen, QStringLiteral("outstandingCard"));
        QCOMPARE(owed.value, QStringLiteral("—"));
        QVERIFY(!owed.positive);
        QCOMPARE(owed.accent, amber);
        // Once released, the stats request is answered by the installed dashboard routes, which
        // report zero products.
        QTRY_COMPARE(figure(screen, QStringLiteral("productsCard")).value, QStringLiteral("0"));
    }

    // Creditors who owe, but none can be read: the total is unknown, not nil.
    void anOutstandingTotalThatCannotBeLoadedShowsADash_data()
    {
        QTest::addColumn<bool>("offline");
        QTest::newRow("the customer book fails") << false;
        QTest::newRow("the backend is unreachable") << true;
    }
    void anOutstandingTotalThatCannotBeLoadedShowsADash()
    {
        QFETCH(bool, offline);
        AccountHarness h;
        installCustomerRoutes(h.backend);
        installDashboardRoutes(h.backend);
        addCustomer(h.backend, {{"name", "Jo"}, {"current_credit", "5000.00"}});
        h.signIn(QStringLiteral("admin"));
        // refuse leaves the backend unreachable for the requests that follow, so the day's figures
        // fail as well as the customer book.
        if (offline)
            h.backend.refuse();
        else
            h.backend.scriptAlways(Get, CustomersPath, BackendReply::detail(500, "boom"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        QTRY_COMPARE(figure(screen, QStringLiteral("outstandingCard")).badge, QStringLiteral("-"));
        const Figure owed = figure(screen, QStringLiteral("outstandingCard"));
        QCOMPARE(owed.value, QStringLiteral("—"));
        QVERIFY(!owed.positive);
        QCOMPARE(owed.accent, amber);
        QTRY_VERIFY(figure(screen, QStringLiteral("productsCard")).value != QStringLiteral("..."));
        // The day's figures go by their own load: real zeros here, dashes offline.
        QCOMPARE(figure(screen, QStringLiteral("productsCard")).value, QString::fromUtf8(offline ? "—" : "0"));
    }

    // Shown again as the page above it closes: the quick figures that failed
    // to load are asked again, those shown are not.
    void shownAgainAsksAgainForTheFiguresThatFailed_data()
    {
        QTest::addColumn<bool>("dayFails");
        QTest::addColumn<bool>("outstandingFails");
        QTest::newRow("the day's figures") << true << false;
        QTest::newRow("the outstanding total") << false << true;
        QTest::newRow("both") << true << true;
        QTest::newRow("neither") << false << false;
    }
    void shownAgainAsksAgainForTheFiguresThatFailed()
    {
        QFETCH(bool, dayFails);
        QFETCH(bool, outstandingFails);
        AccountHarness h;
        installCustomerRoutes(h.backend);
        installDashboardRoutes(h.backend);
        addCustomer(h.backend, {{"name", "Jo"}, {"current_credit", "5000.00"}});
        h.signIn(QStringLiteral("admin"));
        // Each failure is scripted once, so a second request to the same path gets the normal
        // route.
        const BackendReply down = BackendReply::detail(503, "Service unavailable");
        if (dayFails)
            h.backend.scriptOnce(Get, StatsPath, down);
        if (outstandingFails)
            h.backend.scriptOnce(Get, CustomersPath, down);
        PremiumDesktopMoreScreen *screen = openMore(h);
        // Reading from the harness container gives the very notifiers behind the cards.
        DashboardStatsNotifier &stats = h.container.read(dashboardStatsProvider);
        AsyncNotifier<QList<CustomerModel>> &creditors = h.container.read(customersWithCreditProvider);
        // Waits until the first stats request has come back and both loads have settled, whichever
        // of them failed.
        QTRY_VERIFY(h.backend.requestCount(Get, StatsPath) == 1 && !stats.state().isLoading);
        QTRY_VERIFY(!creditors.value().isLoading());
        QCOMPARE(figure(screen, QStringLiteral("productsCard")).value, QString::fromUtf8(dayFails ? "—" : "0"));
        QCOMPARE(figure(screen, QStringLiteral("outstandingCard")).value,
                 QString::fromUtf8(outstandingFails ? "—" : "UGX 5,000"));

        // Pushing a page and popping it shows the More screen again, which asks again only for the
        // figures that failed.
        h.router->push(QStringLiteral("/more/profile"));
        h.router->pop();
        // Straight after the pop, only the loads that failed are running again.
        QCOMPARE(stats.state().isLoading, dayFails);
        QCOMPARE(creditors.value().isLoading(), outstandingFails);
        QTRY_VERIFY(!stats.state().isLoading && !creditors.value().isLoading());
        QCOMPARE(figure(screen, QStringLiteral("productsCard")).value, QStringLiteral("0"));
        // The DashboardStatsNote stays hidden once every figure has loaded.
        QVERIFY(!screen->findChild<DashboardStatsNote *>()->isVisible());
        QCOMPARE(figure(screen, QStringLiteral("outstandingCard")).value, QStringLiteral("UGX 5,000"));
        // A path is asked once more only if its first load failed; when both fail, each path is
        // asked twice.
        QCOMPARE(h.backend.requestCount(Get, StatsPath), 1 + int(dayFails));
        QCOMPARE(h.backend.requestCount(Get, CustomersPath), 1 + int(outstandingFails));
    }

    void signOutEndsOnSignInEvenWithTheBackendUnreachable_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("reachable") << true;
        QTest::newRow("unreachable") << false;
    }
    void signOutEndsOnSignInEvenWithTheBackendUnreachable()
    {
        QFETCH(bool, reachable);
        AccountHarness h;
        h.signIn(QStringLiteral("cashier"));
        PremiumDesktopMoreScreen *screen = openMore(h);
        // Unreachable, the backend never gets the logout request, yet the session must still end
        // locally.
        if (!reachable)
            h.backend.refuse();
        QTest::mouseClick(screen->findChild<QWidget *>(QStringLiteral("signOutButton")), Qt::LeftButton);
        QTRY_COMPARE(h.router->location(), QStringLiteral("/login"));
        QCOMPARE(h.auth().state(), AuthState::unauthenticated());
        // A fresh service over the same fake storage reads back what sign-out left: no access
        // token and no shop data.
        SecureStorageService stored(h.storage);
        QVERIFY(!testing::await(stored.getAccessToken()));
        QVERIFY(!testing::await(stored.getShopData()));
        // The logout request reaches the backend only when the backend is reachable.
        QCOMPARE(h.backend.requestCount(QStringLiteral("POST"), QStringLiteral("/auth/logout/")), reachable ? 1 : 0);
    }
};

TESOKA_TEST(MoreScreenTest);
#include "MoreScreenTest.moc"
