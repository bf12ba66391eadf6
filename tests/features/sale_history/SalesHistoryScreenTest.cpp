/*
 * Drives the sales history screen through HistoryHarness, against a backend double with a fixed
 * clock, and checks both the requests the screen sends and the views it shows. Each test builds
 * its own harness, signs in, seeds sales, and opens the screen through the router. It then acts on
 * chips, the search field, the refresh button, the pull gesture or rows. Reloads are observed with
 * loadAfter, which counts GET requests to "/sales/" and waits for the notifier to stop loading.
 * Held replies freeze a load so that the in-between views can be checked.
 */
#include "HistoryHarness.h"
#include "support/TestRunner.h"

#include "core/utils/ErrorMessages.h"
#include "core/utils/Formatters.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/EmptyView.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SearchField.h"

#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

#include <functional>

// QTest::addColumn and QFETCH can only carry types known to the meta-type system, and the period
// columns hold std::optional<QString>.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

using Trigger = std::function<void(SalesHistoryScreen *)>;

// Keys used by the tests are "all", "today", "week" and "month"; the chip is clicked as a user
// would, so the screen's own handler starts the load.
void tapChip(SalesHistoryScreen *screen, const QString &key)
{
    QTest::mouseClick(screen->chip(key), Qt::LeftButton);
}

// The text is set in one step and then Return is pressed, because the screen sends a search only
// on Enter, not while typing.
void search(SalesHistoryScreen *screen, const QString &text)
{
    QLineEdit *edit = screen->searchField()->lineEdit();
    edit->setText(text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Looked up by object name inside the app bar, so this gives null if the screen names the button
// differently.
QToolButton *refreshButton(SalesHistoryScreen *screen)
{
    return screen->appBar()->findChild<QToolButton *>(QStringLiteral("refreshButton"));
}

// Only rows the lazy list has built are returned, and the footer row that follows a full page is
// dropped by keeping just "saleCard" rows.
QList<QWidget *> rows(SalesHistoryScreen *screen)
{
    QList<QWidget *> cards;
    for (QWidget *row : screen->list()->visibleRows()) {
        if (row->objectName() == QLatin1String("saleCard"))
            cards << row;
    }
    return cards;
}

} // namespace

// Every slot makes a fresh HistoryHarness, so no backend records, sign-in or provider state carry
// over between tests.
class SalesHistoryScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Dates follow the harness clock. Today sends the clock's day as both ends, and the week
    // starts seven days before that day. The month starts on the first day, and both end on today.
    // "All" sends neither date key.
    void chipsAskForTheirPeriods_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<std::optional<QString>>("start");
        QTest::addColumn<std::optional<QString>>("end");
        QTest::newRow("today") << "today" << std::optional<QString>("2026-03-15") << std::optional<QString>("2026-03-15");
        QTest::newRow("this week") << "week" << std::optional<QString>("2026-03-08") << std::optional<QString>("2026-03-15");
        QTest::newRow("this month") << "month" << std::optional<QString>("2026-03-01")
                                    << std::optional<QString>("2026-03-15");
        QTest::newRow("all, already selected") << "all" << std::optional<QString>() << std::optional<QString>();
    }
    // The wait for the opening load to finish matters: without it, loadAfter's isLoading check
    // could succeed on the first load instead of the chip's.
    void chipsAskForTheirPeriods()
    {
        QFETCH(QString, chip);
        QFETCH(std::optional<QString>, start);
        QFETCH(std::optional<QString>, end);
        HistoryHarness h;
        h.signIn(QStringLiteral("admin"));
        SalesHistoryScreen *screen = h.open();
        QTRY_VERIFY(!h.sales().state().isLoading);

        // For "all", which starts selected, a tap must still send a load, or sent is empty and the
        // test fails.
        const auto sent = h.loadAfter([&] { tapChip(screen, chip); });
        QVERIFY(sent);
        QCOMPARE(sent->queryValue("start_date"), start);
        QCOMPARE(sent->queryValue("end_date"), end);
        QCOMPARE(screen->filterKey(), chip);
        QVERIFY(screen->chip(chip)->isSelected());
        QCOMPARE(screen->chip(chip)->shownIcon(), QStringLiteral("check"));
        // Exactly one chip may be selected after the tap.
        for (const char *other : {"all", "today", "week", "month"}) {
            if (chip != QLatin1String(other))
                QVERIFY(!screen->chip(QString::fromLatin1(other))->isSelected());
        }
    }

    // Cashiers are limited to their own sales through created_by_id, while managers and admins get
    // the unfiltered list.
    void onlyManagersSeeEveryonesSales_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("ownOnly");
        QTest::newRow("cashier") << "cashier" << true;
        QTest::newRow("manager") << "manager" << false;
        QTest::newRow("admin") << "admin" << false;
    }
    void onlyManagersSeeEveryonesSales()
    {
        QFETCH(QString, role);
        QFETCH(bool, ownOnly);
        HistoryHarness h;
        const Json user = h.signIn(role);
        // The expected filter is the user's id as display text, or no key at all for the wider
        // roles.
        const std::optional<QString> expected =
            ownOnly ? std::optional<QString>(json::displayText(user["id"])) : std::nullopt;
        h.addSale(user, {1});
        // The first load fails, so Retry shows.
        h.backend.scriptOnce("GET", "/sales/", BackendReply::json(500, Json{{"message", "Down"}}));
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(screen->shownView(), screen->errorView());
        // The key list is compared in order, so created_by_id must come after page and page_size.
        QStringList keys = h.lastLoad().queryKeys();
        QCOMPARE(h.lastLoad().queryValue("created_by_id"), expected);
        QCOMPARE(keys, ownOnly ? QStringList({"page", "page_size", "created_by_id"}) : QStringList({"page", "page_size"}));

        // The order matters. Retry runs first while the error view is up and its success fills the
        // list, and the pull runs last, once the list is shown. Each entry must send a load that
        // keeps the same created_by_id.
        const QList<std::pair<const char *, Trigger>> triggers{
            {"Retry", [](SalesHistoryScreen *s) { QTest::mouseClick(s->errorView()->retryButton(), Qt::LeftButton); }},
            {"Today", [](SalesHistoryScreen *s) { tapChip(s, "today"); }},
            {"This Week", [](SalesHistoryScreen *s) { tapChip(s, "week"); }},
            {"This Month", [](SalesHistoryScreen *s) { tapChip(s, "month"); }},
            {"All", [](SalesHistoryScreen *s) { tapChip(s, "all"); }},
            {"Enter", [](SalesHistoryScreen *s) { search(s, QStringLiteral("INV")); }},
            {"clear", [](SalesHistoryScreen *s) { QTest::mouseClick(s->searchField()->clearButton(), Qt::LeftButton); }},
            {"Refresh", [](SalesHistoryScreen *s) { QTest::mouseClick(refreshButton(s), Qt::LeftButton); }},
            {"pull", [](SalesHistoryScreen *s) { HistoryHarness::pull(s->list()); }},
        };
        for (const auto &[name, trigger] : triggers) {
            const auto sent = h.loadAfter([&] { trigger(screen); });
            // The trigger's name labels the failure, so it is clear which action dropped or
            // changed the filter.
            QVERIFY2(sent, name);
            QVERIFY2(sent->queryValue("created_by_id") == expected, name);
        }
        QCOMPARE(screen->shownView(), screen->list()); // the pull ran on the listed sale
    }

    void theSearchIsSentAsTypedOnEnterOnly()
    {
        HistoryHarness h;
        h.signIn(QStringLiteral("admin"));
        SalesHistoryScreen *screen = h.open();
        QTRY_VERIFY(!h.sales().state().isLoading);
        const int loads = h.saleLoads();
        QTest::keyClicks(screen->searchField()->lineEdit(), QStringLiteral("INV"));
        // Pending events get a chance to run, so any load typing might start would be counted
        // before the comparison.
        QCoreApplication::processEvents();
        QCOMPARE(h.saleLoads(), loads); // typing alone loads nothing

        // Whitespace is sent as typed, not trimmed away.
        auto sent = h.loadAfter([&] { search(screen, QStringLiteral("   ")); });
        QCOMPARE(sent->queryValue("search"), std::optional<QString>("   "));
        // Clearing both empties the field and sends a load with no search key.
        sent = h.loadAfter([&] { QTest::mouseClick(screen->searchField()->clearButton(), Qt::LeftButton); });
        QCOMPARE(sent->queryKeys(), QStringList({"page", "page_size"}));
        QCOMPARE(screen->searchField()->lineEdit()->text(), QString());
    }

    // Hours ago of 5, 2 and 1 give the newest-first order. Quantities {2,3,5} make three lines, so
    // "3 items" counts lines, not units. Paid shares of 1, 0 and 0.5 map to PAID, UNPAID and
    // PARTIAL.
    void rowsShowTheSale()
    {
        HistoryHarness h;
        const Json user = h.signIn(QStringLiteral("admin"));
        Json unnumbered = h.addSale(user, {2, 3, 5}, 5, 0.5);
        // Blanking the invoice number makes the row fall back to "Sale #" followed by the id.
        h.backend.collection("/sales/").update(json::displayText(unnumbered["id"]), Json{{"invoice_number", ""}}, true);
        h.addSale(user, {1}, 2, 0.0);
        h.addSale(user, {4}, 1);
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(screen->shownView(), screen->list());
        QTRY_COMPARE(rows(screen).size(), 3);

        // Newest first.
        const QString id = json::displayText(unnumbered["id"]);
        QCOMPARE(HistoryHarness::texts(rows(screen), "saleNumber"),
                 QStringList({"INV-0003", "INV-0002", QStringLiteral("Sale #") + id}));
        QCOMPARE(HistoryHarness::texts(rows(screen), "saleItemCount"), QStringList({"1 items", "1 items", "3 items"}));
        QCOMPARE(HistoryHarness::texts(rows(screen), "saleStatus"), QStringList({"PAID", "UNPAID", "PARTIAL"}));
        QCOMPARE(HistoryHarness::texts(rows(screen), "salePaymentMethod"), QStringList({"Cash", "Cash", "Cash"}));
        // The newest sale is one hour before the harness clock's 14:00, hence 13:00, and its
        // single line of 4 at 100 totals 400.
        QCOMPARE(HistoryHarness::texts(rows(screen), "saleDate").first(),
                 Formatters::dateTime(QDateTime(QDate(2026, 3, 15), QTime(13, 0))));
        QCOMPARE(HistoryHarness::texts(rows(screen), "saleTotal").first(), Formatters::currency(400));
        QCOMPARE(screen->list()->itemCount(), 3); // fewer than 20: no row after them
    }

    // Twenty-five sales exceed one page of 20. The list holds the 20 sales plus one footer row,
    // giving an item count of 21.
    void aFullPageEndsWithAnEmptyRow()
    {
        HistoryHarness h;
        const Json user = h.signIn(QStringLiteral("admin"));
        for (int n = 0; n < 25; ++n)
            h.addSale(user, {1}, n + 1);
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(screen->shownView(), screen->list());
        QCOMPARE(h.sales().state().sales.size(), 20);
        QCOMPARE(screen->list()->itemCount(), 21);

        // The list builds rows lazily, so the footer is scrolled into view and then waited for
        // before rowAt can give it.
        screen->list()->scrollToRow(20);
        QTRY_VERIFY(screen->list()->rowAt(20));
        QWidget *footer = screen->list()->rowAt(20);
        QCOMPARE(footer->objectName(), QStringLiteral("saleListFooter"));
        auto *spinner = footer->findChild<BusySpinner *>();
        QVERIFY(!spinner->isVisible());
        // The next sales request is held by the double until released, which keeps the refresh in
        // flight.
        h.backend.scriptOnce("GET", "/sales/", BackendReply::route().held());
        QTest::mouseClick(refreshButton(screen), Qt::LeftButton);
        QTRY_VERIFY(spinner->isVisible()); // a load runs: the rows stay, the last one turns
        QCOMPARE(screen->shownView(), screen->list());
        // The request must have reached the double before the release, or there would be nothing
        // to release.
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        h.backend.releaseHeldRequests();
        QTRY_VERIFY(!spinner->isVisible());
    }

    // The error view replaces content only when there are no rows. Its message is the backend's
    // "message" field, while an empty success shows the empty view.
    void failuresShowOnlyWithoutRows()
    {
        HistoryHarness h;
        const Json user = h.signIn(QStringLiteral("admin"));
        h.backend.scriptOnce("GET", "/sales/", BackendReply::json(500, Json{{"message", "Server down"}}));
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(screen->shownView(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), QStringLiteral("Failed to load sales"));
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Server down"));
        QCOMPARE(screen->errorView()->retryButton()->text(), QStringLiteral("Retry"));

        h.loadAfter([&] { QTest::mouseClick(screen->errorView()->retryButton(), Qt::LeftButton); });
        QCOMPARE(screen->shownView(), screen->emptyView());
        QCOMPARE(screen->emptyView()->title(), QStringLiteral("No sales found"));
        QCOMPARE(screen->emptyView()->message(), QStringLiteral("Sales will appear here after you make transactions"));

        h.addSale(user, {1});
        h.loadAfter([&] { QTest::mouseClick(refreshButton(screen), Qt::LeftButton); });
        QCOMPARE(screen->shownView(), screen->list());
        h.backend.scriptOnce("GET", "/sales/", BackendReply::json(500, Json{{"message", "Server down"}}));
        // A failed refresh with rows on screen records errorMessage in state but keeps the list
        // unchanged.
        h.loadAfter([&] { QTest::mouseClick(refreshButton(screen), Qt::LeftButton); });
        QCOMPARE(h.sales().state().errorMessage, std::optional<QString>("Server down"));
        QCOMPARE(screen->shownView(), screen->list()); // said nothing: the rows stay
        QCOMPARE(rows(screen).size(), 1);
    }

    // The receipt replaces the history instead of stacking on it, so canPop is false afterwards.
    void aRowOpensItsReceiptInPlaceOfTheHistory()
    {
        HistoryHarness h;
        const Json user = h.signIn(QStringLiteral("cashier"));
        const QString id = json::displayText(h.addSale(user, {1})["id"]);
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(rows(screen).size(), 1);
        QCOMPARE(h.router->location(), QStringLiteral("/sale/history"));
        QTest::mouseClick(rows(screen).first(), Qt::LeftButton);
        QCOMPARE(h.router->location(), QStringLiteral("/receipt/") + id);
        QVERIFY(!h.router->canPop());
    }

    // The back arrow goes to "/home" even though open passed through "/sale" first, and leaves
    // nothing to pop.
    void theBackArrowLandsOnHome()
    {
        HistoryHarness h;
        h.signIn(QStringLiteral("cashier"));
        SalesHistoryScreen *screen = h.open();
        QTest::mouseClick(screen->appBar()->backButton(), Qt::LeftButton);
        QCOMPARE(h.router->location(), QStringLiteral("/home"));
        QVERIFY(!h.router->canPop());
    }

    void theNextShopSeesNoneOfTheLastShopsSales()
    {
        HistoryHarness h;
        const Json first = h.signIn(QStringLiteral("admin"));
        const QString saleId = json::displayText(h.addSale(first, {1})["id"]);
        SalesHistoryScreen *screen = h.open();
        QTRY_COMPARE(rows(screen).size(), 1);
        (void)testing::await(h.container.read(receiptProvider, saleId).future());
        QCOMPARE(h.backend.requestCount("GET", "/sales/" + saleId + "/receipt/"), 1);

        // The router is dropped before logging out, so no screen of the first shop stays alive
        // across the switch.
        h.router.reset();
        testing::await(h.auth().logout());
        h.signIn(QStringLiteral("admin"), QStringLiteral("market"), QStringLiteral("bob"));
        QCOMPARE(h.sales().state().sales.size(), 0);
        h.backend.scriptOnce("GET", "/sales/", BackendReply::route().held());
        screen = h.open();
        // With the first load held, the loading view shows instead of any rows kept from the first
        // shop.
        QCOMPARE(screen->shownView()->objectName(), QStringLiteral("salesLoading"));
        h.backend.releaseHeldRequests();
        QTRY_COMPARE(screen->shownView(), screen->emptyView()); // the other shop's sale is not listed

        // Fetched anew (the sign-in cleared the journal), and not the first shop's to read.
        QCOMPARE(h.backend.requestCount("GET", "/sales/" + saleId + "/receipt/"), 0);
        // Reading the same sale id again sends a new request, which fails for the second shop, so
        // no cached receipt is reused.
        QCOMPARE(failureText(h.container.read(receiptProvider, saleId).future()), QStringLiteral("Failed to load receipt"));
        QCOMPARE(h.backend.requestCount("GET", "/sales/" + saleId + "/receipt/"), 1);
    }

    // The returns button pushes "/more/returns" over the history, and after a shop switch the
    // returns screen starts loading afresh.
    void saleReturnsOpensTheShopsReturns()
    {
        HistoryHarness h;
        const Json first = h.signIn(QStringLiteral("admin"));
        const Json sale = h.addSale(first, {2});
        addReturn(h.backend,
                  {{"sale_id", sale["id"]},
                   {"reason", "defective"},
                   {"items", Json::array({{{"sale_item_id", sale["items"][0]["id"]}, {"quantity", 1}}})}},
                  first, QDateTime::currentDateTime());
        SalesHistoryScreen *screen = h.open();
        auto *action = screen->appBar()->findChild<QToolButton *>(QStringLiteral("saleReturnsButton"));
        QVERIFY(action);
        QCOMPARE(action->toolTip(), QStringLiteral("Sale Returns"));
        QTest::mouseClick(action, Qt::LeftButton);
        auto *returns = qobject_cast<SaleReturnsScreen *>(h.router->currentPage());
        QVERIFY(returns);
        QCOMPARE(h.router->location(), QStringLiteral("/more/returns"));
        QVERIFY(h.router->canPop()); // back to the history
        QTRY_COMPARE(returns->shownView(), QStringLiteral("list"));

        h.router.reset();
        testing::await(h.auth().logout());
        h.signIn(QStringLiteral("admin"), QStringLiteral("market"), QStringLiteral("bob"));
        h.open();
        QTest::mouseClick(qobject_cast<SalesHistoryScreen *>(h.router->currentPage())
                              ->appBar()
                              ->findChild<QToolButton *>(QStringLiteral("saleReturnsButton")),
                          Qt::LeftButton);
        returns = qobject_cast<SaleReturnsScreen *>(h.router->currentPage());
        // Showing "loading" first proves the returns screen did not reuse the first shop's loaded
        // list.
        QCOMPARE(returns->shownView(), QStringLiteral("loading")); // a new holder, not the last shop's list
        QTRY_COMPARE(returns->shownView(), QStringLiteral("empty"));
    }

private:
    // Awaits the task and gives getErrorMessage of what it throws; a task that succeeds gives a
    // marker text, so a comparison against an expected error fails visibly.
    template<class T>
    static QString failureText(QCoro::Task<T> task)
    {
        try {
            testing::await(std::move(task));
        } catch (const std::exception &e) {
            return getErrorMessage(e);
        }
        return QStringLiteral("(no failure)");
    }
};

// The moc include follows because this .cpp declares a Q_OBJECT class.
TESOKA_TEST(SalesHistoryScreenTest);
#include "SalesHistoryScreenTest.moc"
