/*
 * Runs the dashboard through DashboardHarness, which provides a backend double with sales and day
 * figures, the app's route table in a window, and a manual clock. Each test adds staff and sales
 * on the backend and signs in. It then reads the page's widgets, the sale and stats notifiers, and
 * the backend's request log. The tests cover how often the first sign-in loads, the greeting by
 * hour, the recent-sales rows with their empty, loading and unavailable views, the refresh button
 * while busy, and figures that are kept or replaced by dashes when a load fails. They also cover
 * quick-action navigation and a second shop's sign-in after logout.
 */
#include "DashboardHarness.h"

#include "core/theme/AppColors.h"
#include "core/utils/Formatters.h"
#include "features/home/screens/DesktopHomeScreen.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/sale/screens/DashboardStatsNote.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QPointer>

using namespace home_detail;

namespace {

// Collects each recent-sale row's title in the order the page holds the rows, so tests can compare
// the rows shown with the order of the sale list.
QStringList rowTitles(PremiumDesktopDashboard *page)
{
    QStringList titles;
    for (SaleListItem *row : page->recentSaleRows())
        titles << row->titleText();
    return titles;
}

// The texts of the page's labels that are on screen.
QStringList visibleTexts(const QWidget *page)
{
    QStringList texts;
    for (QLabel *label : page->findChildren<QLabel *>()) {
        // isVisible is true only when the label and all its ancestors are shown, so texts of
        // hidden views such as the empty or unavailable state drop out.
        if (label->isVisible())
            texts << label->text();
    }
    return texts;
}

} // namespace

class DashboardTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The clock stands at 14:00, so the sale 2 hours old falls today and the one 30 hours old
    // falls yesterday. Only the 1500 sale counts toward the today cards ("+1 sales", "+1 orders"),
    // but both appear as recent rows.
    void signingInLandsOnTheDashboardWhichLoadsOnce()
    {
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        h.addSale(admin, 1500, 2);
        h.addSale(admin, 2500, 30); // yesterday
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);

        const QList<RecordedRequest> loads = h.backend.requests("GET", "/sales/");
        QCOMPARE(loads.size(), 1);
        // The first list load asks for exactly page 1 with 20 per page and carries no other query
        // keys.
        QCOMPARE(loads[0].queryKeys(), QStringList({"page", "page_size"}));
        QCOMPARE(loads[0].queryValue("page"), std::optional<QString>("1"));
        QCOMPARE(loads[0].queryValue("page_size"), std::optional<QString>("20"));
        QCOMPARE(h.backend.requestCount("GET", "/sales/dashboard-stats/"), 1);

        QCOMPARE(page->statCards()[0]->value(), Formatters::currency(1500));
        QCOMPARE(page->statCards()[0]->data().badge, QStringLiteral("+1 sales"));
        QCOMPARE(page->statCards()[1]->value(), QStringLiteral("1"));
        QCOMPARE(page->statCards()[1]->data().badge, QStringLiteral("+1 orders"));
        QCOMPARE(page->recentSaleRows().size(), 2);

        // The shell keeps the page: coming back loads nothing.
        h.router().go(QStringLiteral("/inventory"));
        QCOMPARE(h.router().location(), QStringLiteral("/inventory"));
        h.router().go(QStringLiteral("/home"));
        QCOMPARE(h.dashboard(), page);
        // Lets any reload caused by returning be sent before counting, so counts of 1 show that
        // the kept page asked for nothing.
        QCoreApplication::processEvents();
        QCOMPARE(h.backend.requestCount("GET", "/sales/"), 1);
        QCOMPARE(h.backend.requestCount("GET", "/sales/dashboard-stats/"), 1);

        // The hub reads the same figures.
        h.addSale(admin, 500, 1);
        // A third sale, 1 hour old, was added after the first load. Opening /more makes the hub
        // fetch the figures again, so the stats count moves from 1 to 2 and today's orders become
        // 2.
        h.router().go(QStringLiteral("/more"));
        QTRY_COMPARE(h.backend.requestCount("GET", "/sales/dashboard-stats/"), 2);
        QTRY_VERIFY(!h.stats().state().isLoading);
        QWidget *hubCard = h.window->findChild<QWidget *>(QStringLiteral("todaysSalesCard"));
        QVERIFY(hubCard);
        QCOMPARE(hubCard->findChild<QLabel *>(QStringLiteral("statValue"))->text(), QStringLiteral("2"));
        // The hidden dashboard page also shows 2, so the new fetch reached the figures it reads
        // too.
        QCOMPARE(page->statCards()[1]->value(), QStringLiteral("2"));
    }

    // The rows sit on both sides of the boundaries: 00:30 and 11:59 are morning, 12:00 and 16:59
    // are afternoon, and 17:00 is evening.
    void theGreetingFollowsTheLocalHour_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("greeting");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("11:59") << QTime(11, 59) << "Good Morning" << QStringLiteral("\u2600\uFE0F");
        QTest::newRow("00:30") << QTime(0, 30) << "Good Morning" << QStringLiteral("\u2600\uFE0F");
        QTest::newRow("12:00") << QTime(12, 0) << "Good Afternoon" << QStringLiteral("\U0001F324\uFE0F");
        QTest::newRow("16:59") << QTime(16, 59) << "Good Afternoon" << QStringLiteral("\U0001F324\uFE0F");
        QTest::newRow("17:00") << QTime(17, 0) << "Good Evening" << QStringLiteral("\U0001F319");
    }
    void theGreetingFollowsTheLocalHour()
    {
        QFETCH(QTime, time);
        QFETCH(QString, greeting);
        QFETCH(QString, symbol);
        DashboardHarness h;
        // The clock is moved before sign-in so the page is built on 1 June 2025, a Sunday, which
        // gives the badge "Sun, Jun 1" and "2025".
        h.store.clock().set(QDateTime(QDate(2025, 6, 1), time));
        // The shop name "mY sHOP" is cased oddly on purpose. The greeting shows it as "My shop",
        // while the shop label keeps it exactly as written. Its sign-in username becomes "myshop"
        // through shopUsernameOf.
        PremiumDesktopDashboard *page = h.signIn(h.addStaff(QStringLiteral("manager"), QStringLiteral("mY sHOP")));
        QVERIFY(page);
        QVERIFY(!page->showsGreetingPlaceholder());
        QCOMPARE(page->greetingLabel()->text(), greeting + QStringLiteral(", My shop"));
        QCOMPARE(page->greetingSymbol()->text(), symbol);
        QCOMPARE(page->greetingSymbol()->font().pixelSize(), 24);
        QCOMPARE(page->shopNameLabel()->text(), QStringLiteral("mY sHOP"));
        QCOMPARE(page->dateBadgeLines(), QStringList({"Sun, Jun 1", "2025"}));
    }

    void theGreetingIsAPlaceholderWhenNoOneIsSignedIn()
    {
        DashboardHarness h;
        // The page is built directly on the container with no one signed in, and its date still
        // comes from the harness clock's default of 15 March 2026.
        PremiumDesktopDashboard page(h.container);
        QVERIFY(page.showsGreetingPlaceholder());
        QCOMPARE(page.dateBadgeLines(), QStringList({"Sun, Mar 15", "2026"}));
    }

    // With 20 sales the first page is full, yet only six rows show; with three sales all three
    // show; with none the empty view shows.
    void recentSalesShowTheFirstSixOfTheList_data()
    {
        QTest::addColumn<int>("sales");
        QTest::addColumn<int>("rows");
        QTest::newRow("a full first page") << 20 << 6;
        QTest::newRow("three sales") << 3 << 3;
        QTest::newRow("none") << 0 << 0;
    }
    void recentSalesShowTheFirstSixOfTheList()
    {
        QFETCH(int, sales);
        QFETCH(int, rows);
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        QList<Json> added;
        // Sale i is i + 1 hours old, so each later sale is older than the one before it.
        for (int i = 0; i < sales; ++i)
            added.prepend(h.addSale(admin, 100.0 * (i + 1), i + 1)); // the list is newest first
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);

        QCOMPARE(page->recentSaleRows().size(), rows);
        QCOMPARE(page->recentSalesView(), rows ? QStringLiteral("sales") : QStringLiteral("empty"));
        if (!rows) {
            const QStringList texts = visibleTexts(page); // the empty state's texts
            QVERIFY(texts.contains(QStringLiteral("No sales yet")));
            QVERIFY(texts.contains(QStringLiteral("Start making sales to see them here")));
            return;
        }
        // The first row is checked against the newest sale of the loaded list, using the same
        // formatters for date and total.
        const SaleModel first = h.sales().state().sales.first();
        SaleListItem *row = page->recentSaleRows().first();
        QCOMPARE(row->titleText(), QStringLiteral("Sale #") + first.id);
        QCOMPARE(row->dateText(), Formatters::dateTime(first.saleDate));
        QCOMPARE(row->totalText(), Formatters::currency(first.total));
        QCOMPARE(row->totalColor(), QColor(AppColors::systemGreen));
        QStringList expected;
        // mid(0, 6) takes at most six sales, so with three sales it takes all three.
        for (const SaleModel &sale : h.sales().state().sales.mid(0, 6))
            expected << QStringLiteral("Sale #") + sale.id;
        QCOMPARE(rowTitles(page), expected);
    }

    // Six sales fill exactly the six rows, so an unchanged title list before and after the reload
    // shows that the reload kept the rows.
    void aReloadKeepsTheSalesShownAndTheButtonBusy()
    {
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        for (int i = 0; i < 6; ++i)
            h.addSale(admin, 100.0, i + 1);
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);
        RefreshButton *refresh = page->refreshButton();
        QVERIFY(!refresh->isLoading());
        QCOMPARE(refresh->iconColor(), QColor(AppColors::systemGray));
        const QStringList before = rowTitles(page);
        QCOMPARE(before.size(), 6);

        // The sales come back, the figures are held.
        h.backend.scriptOnce("GET", "/sales/dashboard-stats/", BackendReply::route().held());
        DashboardHarness::press(refresh);
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        // Waits for both conditions: the stats request is parked and the second sales load has
        // ended.
        QTRY_VERIFY(!h.sales().state().isLoading && h.backend.requestCount("GET", "/sales/") == 2);
        QCOMPARE(page->recentSalesView(), QStringLiteral("sales"));
        QCOMPARE(rowTitles(page), before);
        QVERIFY(refresh->isLoading());
        QVERIFY(refresh->isTurning());
        QCOMPARE(refresh->iconColor(), QColor(AppColors::systemOrange));
        for (StatCard *card : page->statCards())
            QVERIFY(card->isLoading());
        QCOMPARE(page->statCards()[1]->data().badge, QStringLiteral("+6 orders")); // the figures held before

        DashboardHarness::press(refresh); // ignored while busy
        QCoreApplication::processEvents();
        // The count stays at 2 sales loads, so the press made while busy sent nothing.
        QCOMPARE(h.backend.requestCount("GET", "/sales/"), 2);

        // Releasing the stats reply ends the refresh: the button stops turning and its angle
        // returns to 0.
        h.backend.releaseHeldRequests();
        QTRY_VERIFY(!refresh->isLoading());
        QVERIFY(!refresh->isTurning());
        QCOMPARE(refresh->angle(), 0.0);
        QVERIFY(!page->statCards()[0]->isLoading());
    }

    void figuresThatCannotBeHadNeverShowAsZeros()
    {
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        h.addSale(admin, 900, 1);
        // The first stats reply is a 500, so no figures exist from sign-in onward, while the sales
        // list loads through its own request.
        h.backend.scriptOnce("GET", "/sales/dashboard-stats/", BackendReply::detail(500, "boom"));
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);
        const QList<StatCard *> &cards = page->statCards();
        // None fetched since sign-in: dashes without badges, and the note.
        for (StatCard *card : cards)
            QCOMPARE(card->value(), QStringLiteral("—"));
        QCOMPARE(cards[0]->data().badge, QString());
        QCOMPARE(cards[1]->data().badge, QString());
        // The inventory card keeps its subtitle even without a value.
        QCOMPARE(cards[2]->data().subtitle, QStringLiteral("in inventory"));
        QVERIFY(page->statsNote()->isVisible());
        QCOMPARE(page->statsNote()->text(), QStringLiteral("Figures unavailable offline"));
        QVERIFY(!page->refreshButton()->isTurning());
        QCOMPARE(page->recentSaleRows().size(), 1);

        // The next real reply brings the figures and takes the note away.
        DashboardHarness::press(page->refreshButton());
        // The refresh sends a second stats request, which this time gets a real reply.
        QTRY_COMPARE(h.backend.requestCount("GET", "/sales/dashboard-stats/"), 2);
        QTRY_VERIFY(!h.stats().state().isLoading);
        QCOMPARE(cards[0]->value(), Formatters::currency(900));
        QCOMPARE(cards[1]->data().badge, QStringLiteral("+1 orders"));
        QVERIFY(!page->statsNote()->isVisible());

        // Offline: the figures last shown stay, under the note, here and on the
        // hub and the inventory screen, which read the same figures.
        h.backend.refuse();
        DashboardHarness::press(page->refreshButton());
        QTRY_VERIFY(page->statsNote()->isVisible());
        QTRY_VERIFY(!h.stats().state().isLoading);
        QCOMPARE(cards[0]->value(), Formatters::currency(900));
        QCOMPARE(cards[1]->value(), QStringLiteral("1"));
        QCOMPARE(cards[1]->data().badge, QStringLiteral("+1 orders"));

        h.router().go(QStringLiteral("/more"));
        QWidget *hubCard = nullptr;
        // Waits until the hub card exists, found by its object name, and is shown.
        QTRY_VERIFY((hubCard = h.window->findChild<QWidget *>(QStringLiteral("todaysSalesCard")))
                    && hubCard->isVisible());
        QTRY_VERIFY(!h.stats().state().isLoading);
        QCOMPARE(hubCard->findChild<QLabel *>(QStringLiteral("statValue"))->text(), QStringLiteral("1"));
        // The note is searched for from the card's parent, so the check covers the hub section as
        // a whole.
        QVERIFY(hubCard->parentWidget()->findChild<DashboardStatsNote *>()->isVisible());

        h.router().go(QStringLiteral("/inventory"));
        PremiumDesktopInventoryScreen *inventory = nullptr;
        QTRY_VERIFY((inventory = h.window->findChild<PremiumDesktopInventoryScreen *>()) && inventory->isVisible());
        QTRY_VERIFY(!h.stats().state().isLoading);
        // The expected count is built from the kept stats state rather than a fixed number,
        // because the check is that the screen shows the kept value under the note.
        QCOMPARE(inventory->productCountText(),
                 QString::number(h.stats().state().totalProducts) + QStringLiteral(" products"));
        QVERIFY(inventory->findChild<DashboardStatsNote *>()->isVisible());
    }

    // The shell keeps the page: back on it after its sales or its figures
    // failed to load, it asks again for both; after both loaded, for nothing.
    void comingBackAfterAFailedLoadAsksAgain_data()
    {
        QTest::addColumn<QString>("failing"); // the path whose first load fails; empty: none
        QTest::newRow("recent sales") << "/sales/";
        QTest::newRow("figures") << "/sales/dashboard-stats/";
        QTest::newRow("nothing") << "";
    }
    // Rows: sales fail once, figures fail once, or nothing fails. When sales fail, the view is
    // unavailable but card 0 still shows 900 from the stats reply. When figures fail, card 0 shows
    // a dash.
    void comingBackAfterAFailedLoadAsksAgain()
    {
        QFETCH(QString, failing);
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        h.addSale(admin, 900, 1);
        if (!failing.isEmpty())
            h.backend.scriptOnce("GET", failing, BackendReply::detail(503, "Service unavailable"));
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);
        const bool salesFailed = failing == QLatin1String("/sales/");
        QCOMPARE(page->recentSalesView(), salesFailed ? QStringLiteral("unavailable") : QStringLiteral("sales"));
        QCOMPARE(page->statCards()[0]->value(),
                 !salesFailed && !failing.isEmpty() ? QStringLiteral("—") : Formatters::currency(900));

        // Leaving for /sale and returning to /home shows the kept page again. The loading flags
        // read straight after go show whether returning started new loads.
        h.router().go(QStringLiteral("/sale"));
        h.router().go(QStringLiteral("/home"));
        QCOMPARE(h.dashboard(), page);
        const bool asked = !failing.isEmpty();
        // Both flags equal asked: one failure makes the return reload both sales and figures, not
        // only the part that failed.
        QCOMPARE(h.sales().state().isLoading, asked);
        QCOMPARE(h.stats().state().isLoading, asked);
        QTRY_VERIFY(!h.sales().state().isLoading && !h.stats().state().isLoading);
        QCOMPARE(page->recentSalesView(), QStringLiteral("sales"));
        QCOMPARE(page->recentSaleRows().size(), 1);
        QCOMPARE(page->statCards()[0]->value(), Formatters::currency(900));
        // A count of 2 means exactly one reload each; with nothing failed, a count of 1 means the
        // return loaded nothing.
        QCOMPARE(h.backend.requestCount("GET", "/sales/"), asked ? 2 : 1);
        QCOMPARE(h.backend.requestCount("GET", "/sales/dashboard-stats/"), asked ? 2 : 1);
    }

    // A list that could not be loaded is no proof of a shop without sales.
    void recentSalesNeverClaimNoSalesWhenTheyCannotBeLoaded_data()
    {
        QTest::addColumn<int>("sales");         // the shop's sales on the backend
        QTest::addColumn<bool>("firstLoadFails");
        QTest::addColumn<bool>("reloadOffline"); // then refreshed with the backend unreachable
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("shownLine"); // empty: neither line
        const QString none = QStringLiteral("No sales yet");
        const QString unavailable = QStringLiteral("Recent sales unavailable offline");
        // An empty list that loaded says "No sales yet". A failed first load says unavailable even
        // though two sales exist. An offline reload of an empty list also says unavailable. An
        // offline reload with sales keeps both rows and shows neither line.
        QTest::newRow("loaded empty") << 0 << false << false << 0 << "empty" << none;
        QTest::newRow("load failed with no sale") << 2 << true << false << 0 << "unavailable" << unavailable;
        QTest::newRow("loaded empty, reload offline") << 0 << false << true << 0 << "unavailable" << unavailable;
        QTest::newRow("sales held, reload offline") << 2 << false << true << 2 << "sales" << QString();
    }
    void recentSalesNeverClaimNoSalesWhenTheyCannotBeLoaded()
    {
        QFETCH(int, sales);
        QFETCH(bool, firstLoadFails);
        QFETCH(bool, reloadOffline);
        DashboardHarness h;
        const Json admin = h.addStaff(QStringLiteral("admin"));
        for (int i = 0; i < sales; ++i)
            h.addSale(admin, 100.0 * (i + 1), i + 1);
        if (firstLoadFails)
            h.backend.scriptOnce("GET", "/sales/", BackendReply::detail(500, "boom"));
        PremiumDesktopDashboard *page = h.signIn(admin);
        QVERIFY(page);
        if (reloadOffline) {
            h.backend.refuse();
            DashboardHarness::press(page->refreshButton());
            QTRY_VERIFY(!h.sales().state().isLoading && !h.stats().state().isLoading);
        }
        // errorMessage is set exactly when a load has failed, whether that was the first load or
        // the reload.
        QCOMPARE(bool(h.sales().state().errorMessage), firstLoadFails || reloadOffline);

        QFETCH(int, rows);
        QFETCH(QString, view);
        QFETCH(QString, shownLine);
        const QStringList texts = visibleTexts(page);
        // Each line is visible only when it is the row's expected line, and the hint under "No
        // sales yet" appears only with it.
        for (const QString &line : {QStringLiteral("No sales yet"), QStringLiteral("Recent sales unavailable offline")})
            QCOMPARE(texts.contains(line), line == shownLine);
        QCOMPARE(texts.contains(QStringLiteral("Start making sales to see them here")),
                 shownLine == QStringLiteral("No sales yet"));
        QCOMPARE(page->recentSaleRows().size(), rows);
        QCOMPARE(page->recentSalesView(), view);
        // The failure's own text is never shown.
        if (const std::optional<QString> error = h.sales().state().errorMessage) {
            for (const QString &text : texts)
                QVERIFY2(!text.contains(*error), qPrintable(text));
        }
    }

    // Stacked locations are pushed over the dashboard, so pop leads back to /home. The cashier's
    // Add Product row expects /home, so that press leads nowhere.
    void quickActionsGoWhereTheyLead_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("stacked"); // pushed over the dashboard
        QTest::newRow("New Sale") << "manager" << "New Sale" << "/sale" << false;
        QTest::newRow("Add Product, manager") << "manager" << "Add Product" << "/inventory/add" << true;
        QTest::newRow("Add Product, cashier without stock rights") << "cashier" << "Add Product" << "/home" << false;
        QTest::newRow("Add Customer") << "cashier" << "Add Customer" << "/customers/add" << true;
        QTest::newRow("Add Expense, manager") << "manager" << "Add Expense" << "/more/expenses/add" << true;
        QTest::newRow("View All") << "manager" << "View All" << "/sale/history" << false;
    }
    void quickActionsGoWhereTheyLead()
    {
        QFETCH(QString, role);
        QFETCH(QString, action);
        QFETCH(QString, location);
        QFETCH(bool, stacked);
        DashboardHarness h;
        // A cashier who may read reports lands on the dashboard.
        const Json user = h.addStaff(role, QStringLiteral("Corner Shop"), QStringLiteral("ann"),
                                     Json{{"can_view_reports", true}});
        // Every row's user may view reports, so every role lands on the dashboard.
        PremiumDesktopDashboard *page = h.signIn(user);
        QVERIFY(page);
        // View All is a separate button, while the other actions are found by their label.
        QWidget *button = action == QLatin1String("View All") ? page->viewAllButton() : page->quickAction(action);
        QVERIFY(button);
        DashboardHarness::press(button);
        QTRY_COMPARE(h.router().location(), location);
        // Popping must land on /home again, which shows the screen was pushed over the dashboard
        // rather than replacing it.
        if (stacked) {
            h.router().pop();
            QCOMPARE(h.router().location(), QStringLiteral("/home"));
        }
    }

    // The press starts at the button's centre and is released 20 px beyond its right and top
    // edges. This clears the pressed state without running New Sale, so the router stays on /home.
    void aPressDraggedOffAQuickActionRunsNothing()
    {
        DashboardHarness h;
        PremiumDesktopDashboard *page = h.signIn(h.addStaff(QStringLiteral("manager")));
        QVERIFY(page);
        QuickActionButton *newSale = page->quickAction(QStringLiteral("New Sale"));
        QVERIFY(newSale);
        QTest::mousePress(newSale, Qt::LeftButton, {}, newSale->rect().center());
        QVERIFY(newSale->isPressed());
        QTest::mouseRelease(newSale, Qt::LeftButton, {}, QPoint(newSale->width() + 20, -20));
        QVERIFY(!newSale->isPressed());
        // Lets any queued navigation run before the location is checked.
        QCoreApplication::processEvents();
        QCOMPARE(h.router().location(), QStringLiteral("/home"));
    }

    void anotherShopsSignInShowsNothingOfTheFirst()
    {
        DashboardHarness h;
        const Json first = h.addStaff(QStringLiteral("admin"), QStringLiteral("Corner Shop"));
        h.addSale(first, 700, 1);
        PremiumDesktopDashboard *page = h.signIn(first);
        QVERIFY(page);
        QCOMPARE(page->recentSaleRows().size(), 1);
        // A QPointer becomes null when its widget is deleted, so it shows the first shop's page is
        // destroyed by logout rather than reused.
        QPointer<PremiumDesktopDashboard> firstPage = page;

        testing::await(h.auth().logout());
        QTRY_COMPARE(h.router().location(), QStringLiteral("/login"));
        QTRY_VERIFY(!firstPage);

        const Json second = h.addStaff(QStringLiteral("admin"), QStringLiteral("Hill Shop"), QStringLiteral("bob"));
        // The second shop's first list load is held so the loading view can be seen. signIn is
        // told not to wait for loads, since they cannot end while the request is held.
        h.backend.scriptOnce("GET", "/sales/", BackendReply::route().held());
        page = h.signIn(second, false);
        QVERIFY(page);
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        QVERIFY(h.sales().state().isLoading);
        QCOMPARE(page->recentSalesView(), QStringLiteral("loading"));
        QVERIFY(page->recentSaleRows().isEmpty());
        // The shop label already names the new shop while its sales are still loading.
        QCOMPARE(page->shopNameLabel()->text(), QStringLiteral("Hill Shop"));

        h.backend.releaseHeldRequests();
        QTRY_VERIFY(!h.sales().state().isLoading);
        // Hill Shop has no sales, so after the release the view is empty and none of Corner Shop's
        // rows remain.
        QCOMPARE(page->recentSalesView(), QStringLiteral("empty"));
    }
};

TESOKA_TEST(DashboardTest);
#include "DashboardTest.moc"
