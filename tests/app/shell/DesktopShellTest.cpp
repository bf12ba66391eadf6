/*
 * Drives the desktop shell through ShellHarness: each test sets a session, sends the router to a
 * location, finds the DesktopNavigationWrapper under the router's root widget and checks its
 * sidebar, top bar or quick-navigation sheet. Each data-driven slot is paired with a _data table,
 * and every slot builds its own harness, so QTest runs each row against a fresh container and
 * router. Clicks go through QTest::mouseClick, and each test that clicks shows the root widget
 * first. The checks after a click read router.location() at once, so they expect the navigation to
 * be done when the click returns. The last test builds an AdaptiveScaffold by hand, inside or
 * outside the shell, and checks its layout in pixels.
 */
#include "ShellFixture.h"

#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/DesktopNavigationWrapper.h"
#include "core/widgets/DesktopShellParts.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace {

// findChild searches the whole tree under the root widget and yields nullptr when no wrapper is
// there, which is why most callers QVERIFY the result.
DesktopNavigationWrapper *shellOf(AppRouter &router)
{
    return router.rootWidget()->findChild<DesktopNavigationWrapper *>();
}

// Keeps the sidebar's order, so a QCOMPARE against an expected list checks the order of the items
// as well as which items are present.
QStringList labelsOf(const QList<detail::SidebarItem *> &items)
{
    QStringList labels;
    for (const auto *item : items)
        labels << item->label();
    return labels;
}

// On a failed lookup, QVERIFY returns from this helper only, not from the calling test, which then
// goes on to its next check.
void tap(detail::DesktopSidebar &sidebar, const QString &label)
{
    detail::SidebarItem *item = sidebar.item(label);
    QVERIFY(item);
    QTest::mouseClick(item, Qt::LeftButton);
}

} // namespace

class DesktopShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows differ only in supplier rights: sessionNamed gives stockCashier the canManageStock
    // flag and salesCashier no flag, and Suppliers is expected for the stock cashier and the
    // manager but not for the sales cashier.
    void sidebarShowsSuppliersByRole_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QStringList>("labels");
        const QStringList four{"Home", "Inventory", "New Sale", "More"};
        const QStringList five{"Home", "Inventory", "New Sale", "Suppliers", "More"};
        QTest::newRow("cashier without supplier access") << "salesCashier" << four;
        QTest::newRow("cashier who manages stock") << "stockCashier" << five;
        QTest::newRow("manager") << "manager" << five;
    }

    // Compares the whole ordered label list of the row's session against the sidebar's visible
    // items.
    void sidebarShowsSuppliersByRole()
    {
        QFETCH(QString, session);
        QFETCH(QStringList, labels);
        ShellHarness harness;
        AppRouter &router = harness.open(session, QStringLiteral("/home"));
        router.rootWidget()->show();
        auto *shell = shellOf(router);
        QVERIFY(shell);
        QCOMPARE(labelsOf(shell->sidebar()->visibleItems()), labels);
    }

    // An empty role is expected to show as User, and a lower-case role with a capital first
    // letter, e.g. cashier as Cashier.
    void sidebarShowsTheUserAndRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty role") << "" << "User";
        QTest::newRow("cashier") << "cashier" << "Cashier";
        QTest::newRow("manager") << "manager" << "Manager";
    }

    // Builds the session from the raw role rather than from a session name, so the row's role
    // string reaches UserModel::role as written; the expected display name joins the first and
    // last name that staff sets.
    void sidebarShowsTheUserAndRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, shown);
        ShellHarness harness;
        harness.auth().set(signedIn(staff(role)));
        AppRouter &router = harness.router();
        router.go(QStringLiteral("/home"));
        auto *shell = shellOf(router);
        QVERIFY(shell);
        QCOMPARE(shell->sidebar()->displayName(), QStringLiteral("Ann Lee"));
        QCOMPARE(shell->sidebar()->roleText(), shown);
    }

    // The first name holds HTML tags, and the expected tool tip keeps them as literal text
    // followed by a space and the last name, so the name must not be taken as rich text.
    void aNameThatLooksLikeMarkupShowsAsWrittenInItsToolTip()
    {
        ShellHarness harness;
        harness.auth().set(signedIn(staff(QStringLiteral("admin"), [](UserModel &user) {
            user.firstName = QStringLiteral("<h1>Ann</h1>");
        })));
        AppRouter &router = harness.router();
        router.go(QStringLiteral("/home"));
        auto *shell = shellOf(router);
        QVERIFY(shell);
        auto *name = shell->sidebar()->findChild<QLabel *>(QStringLiteral("userName"));
        QVERIFY(name);
        QCOMPARE(testing::shownToolTip(name), QStringLiteral("<h1>Ann</h1> Lee"));
    }

    // Opens a sub-page of the sale branch and expects New Sale selected and highlighted, then
    // moves to a sub-page of More and expects the selection to follow, so selection goes by the
    // branch a location falls under rather than by the exact page.
    void selectedItemFollowsTheBranch()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/sale/history"));
        auto *sidebar = shellOf(router)->sidebar();
        QVERIFY(sidebar->item(QStringLiteral("New Sale"))->isSelected());
        QVERIFY(sidebar->item(QStringLiteral("New Sale"))->isHighlight());
        QVERIFY(!sidebar->item(QStringLiteral("Home"))->isSelected());
        router.go(QStringLiteral("/more/profile"));
        QVERIFY(sidebar->item(QStringLiteral("More"))->isSelected());
        QVERIFY(!sidebar->item(QStringLiteral("New Sale"))->isSelected());
    }

    // Starting on a product detail page inside Inventory, tapping Inventory again is expected to
    // land on the branch root with nothing left to pop.
    void tappingTheCurrentBranchResetsItsStack()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/inventory/detail/7"));
        router.rootWidget()->show();
        tap(*shellOf(router)->sidebar(), QStringLiteral("Inventory"));
        QCOMPARE(router.location(), QStringLiteral("/inventory"));
        QVERIFY(!router.canPop());
    }

    // Keeps a pointer to the detail page, leaves for Home and comes back: the Inventory branch
    // must return to its detail location showing the very same widget, not a rebuilt page.
    void otherBranchesKeepTheirPages()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/inventory/detail/7"));
        router.rootWidget()->show();
        QWidget *detailPage = router.currentPage();
        auto *sidebar = shellOf(router)->sidebar();
        tap(*sidebar, QStringLiteral("Home"));
        QCOMPARE(router.location(), QStringLiteral("/home"));
        tap(*sidebar, QStringLiteral("Inventory"));
        QCOMPARE(router.location(), QStringLiteral("/inventory/detail/7"));
        QCOMPARE(router.currentPage(), detailPage);
    }

    // Only the dashboard shows the New Sale button; a deep location in the More branch keeps the
    // title Settings, so the title follows the branch, not the page.
    void topBarFollowsTheBranch_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("newSaleShown");
        QTest::newRow("dashboard") << "/home" << "Dashboard" << true;
        QTest::newRow("inventory") << "/inventory" << "Inventory Management" << false;
        QTest::newRow("sale") << "/sale" << "New Sale" << false;
        QTest::newRow("suppliers") << "/supplier" << "Suppliers" << false;
        QTest::newRow("more") << "/more" << "Settings" << false;
        QTest::newRow("sub page of the more branch") << "/more/expenses/add" << "Settings" << false;
    }

    void topBarFollowsTheBranch()
    {
        QFETCH(QString, location);
        QFETCH(QString, title);
        QFETCH(bool, newSaleShown);
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), location);
        auto *topBar = shellOf(router)->topBar();
        QCOMPARE(topBar->title(), title);
        QCOMPARE(topBar->isNewSaleShown(), newSaleShown);
    }

    // The order matters: New Sale first moves to /sale, then Notifications puts a More page on top
    // of it, so pop is expected to return to /sale rather than to /home.
    void topBarActions()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/home"));
        router.rootWidget()->show();
        auto *topBar = shellOf(router)->topBar();
        QTest::mouseClick(topBar->newSaleButton(), Qt::LeftButton);
        QCOMPARE(router.location(), QStringLiteral("/sale"));
        QCOMPARE(topBar->notificationsButton()->toolTip(), QStringLiteral("Notifications"));
        QTest::mouseClick(topBar->notificationsButton(), Qt::LeftButton);
        QCOMPARE(router.location(), QStringLiteral("/more/notifications"));
        QVERIFY(router.canPop());
        router.pop();
        QCOMPARE(router.location(), QStringLiteral("/sale"));
    }

    // Each row checks that the sheet goes through the same access rules as a typed location: a
    // manager choosing Settings and a sales cashier choosing Reports are sent to /home, while
    // Customers leaves the shell for /customers.
    void quickNavigationGoesThroughTheAccessRules_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("manager chooses Settings") << "manager" << "Settings" << "/home";
        QTest::newRow("admin chooses Settings") << "admin" << "Settings" << "/more/settings";
        QTest::newRow("cashier chooses Reports") << "salesCashier" << "Reports" << "/home";
        QTest::newRow("manager chooses Reports") << "manager" << "Reports" << "/more/reports";
        QTest::newRow("customers leave the shell") << "manager" << "Customers" << "/customers";
    }

    // The window is sized and shown so the sheet can open and its buttons can take clicks; each
    // button is found by an object name equal to the row text. QTRY_VERIFY polls the event loop
    // until a timeout, so the sheet may be removed some time after the click returns.
    void quickNavigationGoesThroughTheAccessRules()
    {
        QFETCH(QString, session);
        QFETCH(QString, row);
        QFETCH(QString, expected);
        ShellHarness harness;
        AppRouter &router = harness.open(session, QStringLiteral("/inventory/detail/3"));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        QTest::mouseClick(shellOf(router)->topBar()->quickNavigationButton(), Qt::LeftButton);
        auto *sheet = router.rootWidget()->findChild<detail::QuickNavigationSheet *>();
        QVERIFY(sheet);
        QVERIFY(sheet->isVisible());
        auto *button = sheet->findChild<QPushButton *>(row);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(router.location(), expected);
        QTRY_VERIFY(!router.rootWidget()->findChild<detail::QuickNavigationSheet *>());
    }

    // The page's main action and its tabs show in both forms: the button at
    // the bottom right over the body, the tab bar between app bar and body.
    void scaffoldShowsItsButtonAndTabBar_data()
    {
        // One row per form of the scaffold; the layout checks are the same in both.
        QTest::addColumn<bool>("insideShell");
        QTest::newRow("inside the shell") << true;
        QTest::newRow("outside the shell") << false;
    }

    // Inside the shell the scaffold's parent is the router's current page; outside it has no
    // parent.
    void scaffoldShowsItsButtonAndTabBar()
    {
        QFETCH(bool, insideShell);
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/home"));
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        auto *appBar = new QLabel(QStringLiteral("Cash Book"));
        appBar->setFixedHeight(56);
        auto *tabs = new QTabBar;
        for (const char *tab : {"All", "Money In", "Money Out"})
            tabs->addTab(QString::fromLatin1(tab));
        auto *body = new QLabel(QStringLiteral("entries"));
        auto *button = new QPushButton(QStringLiteral("Money In"));
        auto *scaffold = new AdaptiveScaffold(
            {.appBar = appBar, .tabBar = tabs, .body = body, .floatingActionButton = button},
            insideShell ? router.currentPage() : nullptr);
        // Holds the scaffold only when it has no parent, so it is deleted at the end of the test,
        // while a parented scaffold is left to its page; the parent and this pointer never both
        // own it.
        const std::unique_ptr<AdaptiveScaffold> outside(insideShell ? nullptr : scaffold);
        scaffold->resize(800, 500);
        scaffold->show();

        QCOMPARE(scaffold->isInsideShell(), insideShell);
        QCOMPARE(scaffold->tabBar(), tabs);
        // Inside the shell the tab bar's parent strip carries a graphics effect, taken as its
        // shadow; outside the shell that strip has none.
        QCOMPARE(tabs->parentWidget()->graphicsEffect() != nullptr, insideShell); // the strip's shadow
        QVERIFY(tabs->isVisible());
        const QRect barArea(appBar->mapTo(scaffold, QPoint()), appBar->size());
        const QRect tabArea(tabs->mapTo(scaffold, QPoint()), tabs->size());
        const QRect bodyArea(body->mapTo(scaffold, QPoint()), body->size());
        // QRect::bottom is top + height - 1, so +1 means the areas touch with no gap: a 56-pixel
        // app bar at y 0 ends at 55, and the tabs must start at 56.
        QCOMPARE(tabArea.top(), barArea.bottom() + 1);
        QCOMPARE(bodyArea.top(), tabArea.bottom() + 1);

        QVERIFY(button->isVisible());
        // With the 800 by 500 scaffold, right must be 800 - 16 - 1 = 783 and bottom 500 - 16 - 1 =
        // 483: a 16-pixel margin from the scaffold's edges, with right and bottom counted
        // inclusively.
        QCOMPARE(button->geometry().right(), scaffold->width() - 16 - 1);
        QCOMPARE(button->geometry().bottom(), scaffold->height() - 16 - 1);
        QVERIFY(bodyArea.contains(button->geometry()));
        // childAt returns the topmost child at a point, so getting the button there, not the body,
        // shows the button is stacked over the body.
        QCOMPARE(scaffold->childAt(button->geometry().center()), button); // drawn over the body
    }
};

TESOKA_TEST(DesktopShellTest);
#include "DesktopShellTest.moc"
