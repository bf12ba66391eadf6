/*
 * Tests the purchase list notifier against the fixture's backend double. The cases cover the empty
 * start, paging 20 rows at a time, search and status filters replacing each other, the newest of
 * several overlapping loads winning, failures keeping the rows already shown, and changes
 * reloading page 1 only after they succeed. runStep maps short step strings onto the notifier's
 * calls so table rows can chain them. Held backend replies let a test start further calls while a
 * load is still in flight.
 */
#include "PurchaseFixture.h"

#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Runs one step of the purchase list: "load", "refresh", "search:<text>",
// "status:<status>" (an empty status is none) or "more".
void runStep(PurchaseListNotifier &list, const QString &step)
{
    // Takes everything after the first colon, so "search:" gives an empty argument and
    // "search:a:b" keeps "a:b".
    const QString argument = step.section(QLatin1Char(':'), 1);
    if (step == QLatin1String("load"))
        testing::await(list.loadPurchases());
    else if (step == QLatin1String("refresh"))
        testing::await(list.refresh());
    else if (step == QLatin1String("more"))
        testing::await(list.loadMore());
    else if (step.startsWith(QLatin1String("search:")))
        testing::await(list.search(argument));
    else if (step.startsWith(QLatin1String("status:")))
        testing::await(list.filterByPaymentStatus(argument.isEmpty() ? std::nullopt : std::optional(argument)));
    else
        qFatal("unknown step %s", qPrintable(step));
}

} // namespace

class PurchaseListNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A fresh notifier sends nothing until asked, and starts at page 1 with hasMore true.
    void startsEmptyWithoutRequest()
    {
        PurchaseFixture fx;
        const PurchaseListState &state = fx.list().state();
        QVERIFY(state.purchases.isEmpty());
        QVERIFY(!state.isLoading && !state.error && state.hasMore);
        QCOMPARE(state.currentPage, 1);
        QCOMPARE(fx.net.backend.requestCount("GET", "/purchases/"), 0);
    }

    void fullPageThenEmptyPage()
    {
        PurchaseFixture fx;
        // Twenty rows fill exactly one page of size 20, so hasMore stays true after the first
        // load.
        fx.seed(20);
        auto &list = fx.list();
        testing::await(list.loadPurchases());
        QCOMPARE(list.state().purchases.size(), 20);
        QVERIFY(list.state().hasMore);
        QCOMPARE(list.state().currentPage, 1);

        // The backend answers a page past the end with 404; an empty page is the same to the list.
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::json(200, Json{{"count", 20}, {"results", Json::array()}}));
        // The empty page still advances currentPage to 2, but it sets hasMore to false and keeps
        // the 20 rows.
        testing::await(list.loadMore());
        QCOMPARE(list.state().purchases.size(), 20);
        QVERIFY(!list.state().hasMore);
        QCOMPARE(list.state().currentPage, 2);

        // With hasMore false, loadMore sends nothing, so the request count stays at 2.
        testing::await(list.loadMore());
        QCOMPARE(fx.net.backend.requestCount("GET", "/purchases/"), 2);
    }

    void moreAppendsWithTheRememberedFilters()
    {
        PurchaseFixture fx;
        fx.seed(3);
        // Seeds INV-1 to INV-3 without a status, then 25 paid purchases INV-4 to INV-28. The paid
        // filter loads 20, and loadMore fetches the remaining 5 for 25.
        fx.seed(25, 4, Json{{"payment_status", "paid"}});
        auto &list = fx.list();
        testing::await(list.filterByPaymentStatus(QStringLiteral("paid")));
        const PurchaseModel *heldRow = &list.state().purchases.first();
        testing::await(list.loadMore());
        QCOMPARE(fx.lastListQuery(), QStringLiteral("page=2&page_size=20&payment_status=paid"));
        const auto &purchases = list.state().purchases;
        QCOMPARE(purchases.size(), 25);
        QCOMPARE(&purchases.first(), heldRow); // appended after the held rows, not copied with them
        QCOMPARE(purchases.first().invoiceNumber, std::optional<QString>("INV-4"));
        QCOMPARE(purchases.last().invoiceNumber, std::optional<QString>("INV-28"));
        QVERIFY(!list.state().hasMore);
        QCOMPARE(list.state().currentPage, 2);
    }

    void filtersReplaceEachOther_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("query");
        // Each row's steps run in order, and only the last list request's query is compared.
        // Search and status replace rather than combine, refresh keeps the current filter, and
        // load clears both.
        QTest::newRow("search") << QStringList{"search:INV-1"} << "page=1&page_size=20&search=INV-1";
        QTest::newRow("empty search") << QStringList{"status:paid", "search:"} << "page=1&page_size=20";
        QTest::newRow("search drops the status") << QStringList{"status:paid", "search:INV"}
                                                 << "page=1&page_size=20&search=INV";
        QTest::newRow("status drops the search") << QStringList{"search:INV", "status:partial"}
                                                 << "page=1&page_size=20&payment_status=partial";
        QTest::newRow("all statuses drop the search") << QStringList{"search:INV", "status:"} << "page=1&page_size=20";
        QTest::newRow("refresh keeps the search") << QStringList{"search:INV", "refresh"}
                                                  << "page=1&page_size=20&search=INV";
        QTest::newRow("load clears both") << QStringList{"status:paid", "load", "refresh"} << "page=1&page_size=20";
    }
    void filtersReplaceEachOther()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, query);
        PurchaseFixture fx;
        fx.seed(2);
        for (const QString &step : steps)
            runStep(fx.list(), step);
        QCOMPARE(fx.lastListQuery(), query);
    }

    void theLatestLoadAskedForWins()
    {
        PurchaseFixture fx;
        fx.seed(2);
        auto &list = fx.list();
        // Holds the first list reply, so page 1 stays loading while the later calls are made.
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::route().held());
        auto first = list.loadPurchases();
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
        QVERIFY(list.state().isLoading);

        // Asked while page 1 loads: each waits; only the last one's answer is applied.
        auto byInvoice = list.search(QStringLiteral("INV-"));
        auto exact = list.search(QStringLiteral("INV-2"));
        testing::await(list.loadMore()); // skipped while loading
        // The filter switches to the newest search at once, before any reply arrives.
        QCOMPARE(*list.filters().search, QStringLiteral("INV-2"));

        // Releasing the held page lets the waiting calls finish. Only one more request is sent,
        // for the last search, so the "INV-" search never reaches the backend.
        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(first));
        testing::await(std::move(byInvoice));
        testing::await(std::move(exact));
        QCOMPARE(invoicesOf(list.state().purchases), QStringList{QStringLiteral("INV-2")});
        QVERIFY(!list.state().isLoading);
        QCOMPARE(fx.net.backend.requestCount("GET", "/purchases/"), 2);
        QCOMPARE(fx.lastListQuery(), QStringLiteral("page=1&page_size=20&search=INV-2"));
    }

    void aRefreshAfterAChangeDuringALoadShowsTheChange()
    {
        PurchaseFixture fx;
        // One purchase of 5000 with a balance of 5000 and a single unreceived item.
        const Json purchase = addPurchase(
            fx.net.backend, Json{{"invoice_number", "INV-1"}, {"total", "5000.00"}, {"balance", "5000.00"},
                                 {"items", Json::array({Json{{"id", "1"}, {"product_id", "p1"}, {"quantity", 1},
                                                             {"unit_price", "5000.00"}, {"total_price", "5000.00"},
                                                             {"received_quantity", 0}}})}});
        auto &list = fx.list();
        testing::await(list.loadPurchases());
        // Holds the refresh's reply, so the payment is recorded while that refresh is in flight.
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::route().held());
        auto loading = list.refresh();
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);

        auto paying = list.recordPayment(json::displayText(purchase["id"]), QStringLiteral("cash"), 2000);
        // Waits until the payment has reached the backend before letting the stale refresh answer.
        QTRY_COMPARE(fx.net.backend.requestCount("POST", "/purchases/" + json::displayText(purchase["id"])
                                                             + "/record-payment/"),
                     1);
        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(loading));
        testing::await(std::move(paying));
        QCOMPARE(list.state().purchases.size(), 1);
        // 5000 − 2000 = 3000: the list ends with the paid balance even though the held refresh
        // began before the payment.
        QCOMPARE(list.state().purchases.first().balance, 3000.0);
    }

    void aFailedLoadKeepsWhatIsShown()
    {
        PurchaseFixture fx;
        fx.seed(25);
        auto &list = fx.list();
        testing::await(list.loadPurchases());

        // Expects the service's debug log line, so the logged error is accepted. The test fails if
        // that line is not emitted.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PurchaseService\\.getPurchases error: "));
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::detail(500, "boom"));
        testing::await(list.loadMore());
        // A failed loadMore keeps the 20 rows, page 1 and hasMore, and sets the error text the 500
        // maps to.
        QCOMPARE(list.state().purchases.size(), 20);
        QCOMPARE(list.state().error, std::optional<QString>("Server error. Please try again later."));
        QVERIFY(list.state().hasMore);
        QCOMPARE(list.state().currentPage, 1);
        QVERIFY(!list.state().isLoading);

        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PurchaseService\\.getPurchases error: "));
        // A 200 whose "results" is an object instead of an array counts as a format error, and the
        // refresh keeps the rows.
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::raw(200, R"({"results":{}})"));
        testing::await(list.refresh());
        QCOMPARE(list.state().purchases.size(), 20);
        QCOMPARE(list.state().error, std::optional<QString>("Invalid data format received."));

        // The next successful loadMore clears the error and appends rows 21 to 25, ending the
        // paging.
        testing::await(list.loadMore());
        QCOMPARE(list.state().purchases.size(), 25);
        QVERIFY(!list.state().error);
        QVERIFY(!list.state().hasMore);
        QCOMPARE(list.state().currentPage, 2);
    }

    void changesReloadTheFirstPageOnlyAfterSuccess_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("fails");
        // Each of the four operations runs once succeeding and once refused with a 400.
        for (const char *operation : {"create", "pay", "receive", "void"}) {
            QTest::addRow("%s succeeds", operation) << operation << false;
            QTest::addRow("%s fails", operation) << operation << true;
        }
    }
    void changesReloadTheFirstPageOnlyAfterSuccess()
    {
        QFETCH(QString, operation);
        QFETCH(bool, fails);
        PurchaseFixture fx;
        // The open purchase (2 of p1 at 1500) is created straight through the service, not the
        // list, so it adds no list load to the baseline.
        const auto open = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0})}))));
        auto &list = fx.list();
        testing::await(list.search(QStringLiteral("INV")));
        // This baseline is the count of list loads after the search, against which the change's
        // reload is measured.
        const int loads = fx.net.backend.requestCount("GET", "/purchases/");
        if (fails) {
            // Picks the POST path of the chosen operation for the scripted 400 reply.
            const QString path = operation == "create" ? QStringLiteral("/purchases/")
                                 : operation == "pay"  ? QStringLiteral("/purchases/:id/record-payment/")
                                 : operation == "receive" ? QStringLiteral("/purchases/:id/receive/")
                                                          : QStringLiteral("/purchases/:id/void/");
            fx.net.backend.scriptOnce("POST", path, BackendReply::detail(400, "Refused by the server"));
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PurchaseService\\.\\w+ error: "));
        }

        // Receives the full 2 units of the open purchase's only item at its 1500 cost.
        const Json receipt = Json::array(
            {Json{{"purchase_item_id", json::toStd(*open.items[0].id)}, {"quantity", 2}, {"unit_cost", 1500.0}}});
        // Built outside the coroutine: GCC 12 rejects string literals in braced lists inside one.
        const Json newPurchase = fx.purchaseBody(Json::array({Json::array({"p2", 1, 500.0})}));
        // A lambda returning a task lets failureText await whichever call the row picked.
        const auto change = [&]() -> QCoro::Task<> {
            if (operation == "create")
                co_await list.createPurchase(newPurchase);
            else if (operation == "pay")
                co_await list.recordPayment(open.id, QStringLiteral("cash"), 1000);
            else if (operation == "receive")
                co_await list.receivePurchase(open.id, receipt, {});
            else
                co_await list.voidPurchase(open.id, QStringLiteral("Supplier cancelled the order"));
        };
        QCOMPARE(failureText(change()), fails ? QStringLiteral("Refused by the server") : QStringLiteral("(no failure)"));

        // A successful change adds exactly one list load, for page 1 with the remembered search. A
        // refused one adds none, and the server's detail text reaches the caller.
        QCOMPARE(fx.net.backend.requestCount("GET", "/purchases/"), loads + (fails ? 0 : 1));
        if (!fails)
            QCOMPARE(fx.lastListQuery(), QStringLiteral("page=1&page_size=20&search=INV"));
    }

    void createAnswersTheCreatedPurchaseAfterTheReload()
    {
        PurchaseFixture fx;
        auto &list = fx.list();
        // The list's createPurchase answers only after its reload, so the list already holds the
        // created purchase when the await returns.
        const auto created = testing::await(list.createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0})}))));
        QCOMPARE(list.state().purchases.size(), 1);
        QCOMPARE(list.state().purchases.first().id, created.id);
        QCOMPARE(created.items.size(), 1);
    }
};

TESOKA_TEST(PurchaseListNotifierTest);
#include "PurchaseListNotifierTest.moc"
