/*
 * Checks that each write the shop makes, whether sent directly or replayed from the offline queue,
 * makes exactly the holders whose data it changed ask the backend again. ShopFixture seeds the
 * demo backend, reads and loads every holder, and waits until none is loading. A test records the
 * length of the backend's request journal, makes the write, calls settle() to wait for the
 * follow-up requests, and then matches the journal entries after that point against each holder's
 * request predicate. askedSince() names the holders that asked. timesAsked() counts how often one
 * holder asked.
 */
#include "app/ShopDataRefresh.h"
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SessionGate.h"
#include "core/utils/AppDurations.h"
#include "core/utils/UncaughtErrors.h"
#include "features/creditors/providers/CreditorProviders.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/providers/SaleListNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CashflowNotifier.h"
#include "features/shared/providers/CashflowProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/shared/providers/CustomerListNotifier.h"
#include "features/shared/providers/CustomerProviders.h"
#include "features/shared/providers/ProductListNotifier.h"
#include "features/suppliers/providers/SupplierListNotifier.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QTest>

#include <functional>

namespace {

const QString cola = QStringLiteral("3");                // 4 in stock, low at 12, UGX 2,000
const QString brian = QStringLiteral("Brian Mugisha");   // owes 45,000
const QString okello = QStringLiteral("Okello Traders"); // has credit sales

// Who shows what: each holder of the shop's data, and the request by which it
// asks the backend again.
struct Holder
{
    // The label used in the expected lists of the data rows and in the messages of failed checks.
    const char *name;
    // True when a recorded request is the reload of this holder; every recorded request is tested
    // against every holder.
    std::function<bool(const RecordedRequest &)> asks;
};

bool isList(const RecordedRequest &request, const char *path)
{
    // Matches the method and the exact path only; query values are not looked at, so "GET
    // /sales/?customer_id=…" also passes, and the predicates add their own query checks.
    return request.method == QLatin1String("GET") && request.path == QLatin1String(path);
}

// The demo shop with every holder of its data read and loaded, a local store
// for the offline queue, and no pause between replayed requests.
struct ShopFixture
{
    // The customer ids are looked up before readEveryHolder(), which reads the per-customer
    // holders by those ids. A holder still loading after 10 s ends the run with qFatal, because
    // every later count would be wrong.
    ShopFixture()
    {
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        seedDemoData(net.backend);
        DatabaseHelper::instance().initializeForShop(net.shopId());
        OfflineQueueService::instance().initialize();
        brianId = customerIdOf(brian);
        okelloId = customerIdOf(okello);
        readEveryHolder();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qFatal("the holders did not load");
    }
    // Stops the sync service and waits up to 10 s for any running pass and holder load to end,
    // before members such as net and store are destroyed. A timeout is ignored here.
    ~ShopFixture()
    {
        auto &sync = OfflineSyncService::instance();
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing() && idle(); }, 10000);
    }

    // A linear search of the backend's customers by name. qFatal ends the run when there is no
    // match, so the loop's return is the only way out.
    QString customerIdOf(const QString &name)
    {
        for (const Json &customer : net.backend.collection("/customers/").items()) {
            if (json::stringOr(customer, "name") == name)
                return json::displayText(customer["id"]);
        }
        qFatal("no such demo customer");
    }

    // The same search as customerIdOf, over purchases by invoice number.
    QString purchaseIdOf(const char *invoice)
    {
        for (const Json &purchase : net.backend.collection("/purchases/").items()) {
            if (json::stringOr(purchase, "invoice_number") == QLatin1String(invoice))
                return json::displayText(purchase["id"]);
        }
        qFatal("no such demo purchase");
    }

    // List notifiers get their loads started without being awaited. The other holders are only
    // read. Cola and both demo customers are the keys used here, in idle() and in holders(), so
    // all three must stay in step.
    void readEveryHolder()
    {
        ProviderContainer &c = net.container;
        runUnawaited(c.read(productListProvider).loadProducts());
        c.read(productProvider, cola);
        runUnawaited(c.read(dashboardStatsProvider).fetchStats());
        runUnawaited(c.read(saleListProvider).loadSales());
        runUnawaited(c.read(customerListProvider).loadCustomers());
        c.read(customersWithCreditProvider);
        c.read(activeCustomersProvider);
        for (const QString &id : {brianId, okelloId}) {
            c.read(customerProvider, id);
            c.read(creditorSalesProvider, id);
        }
        runUnawaited(c.read(supplierListProvider).loadSuppliers());
        c.read(suppliersWithBalanceProvider);
        runUnawaited(c.read(purchaseListProvider).loadPurchases());
        c.read(cashflowNotifierProvider);
    }

    // Some holders expose a state with an isLoading flag or method, others an async value. Each
    // holder read in readEveryHolder is checked here, and any one still loading makes the fixture
    // busy.
    bool idle()
    {
        ProviderContainer &c = net.container;
        bool loading = c.read(productListProvider).state().isLoading || c.read(dashboardStatsProvider).state().isLoading
                       || c.read(saleListProvider).state().isLoading || c.read(customerListProvider).state().isLoading
                       || c.read(customersWithCreditProvider).value().isLoading()
                       || c.read(activeCustomersProvider).value().isLoading()
                       || c.read(productProvider, cola).value().isLoading()
                       || c.read(supplierListProvider).state().isLoading()
                       || c.read(suppliersWithBalanceProvider).value().isLoading()
                       || c.read(purchaseListProvider).state().isLoading
                       || c.read(cashflowNotifierProvider).state().isLoading();
        for (const QString &id : {brianId, okelloId})
            loading = loading || c.read(customerProvider, id).value().isLoading()
                      || c.read(creditorSalesProvider, id).value().isLoading();
        return !loading;
    }

    // The order does not matter to the tests, because they sort before comparing. Customer-list
    // requests are split by their queries. With neither is_active nor current_credit__gt it is the
    // plain list. With current_credit__gt it is the creditors list. With only is_active it is the
    // active customers. A sales request with customer_id is a customer's credit sales, not the
    // sale list.
    QList<Holder> holders() const
    {
        const QString customerPath = QStringLiteral("/customers/%1/");
        return {
            {"product list", [](const RecordedRequest &r) { return isList(r, "/products/"); }},
            {"product", [](const RecordedRequest &r) { return isList(r, "/products/3/"); }},
            {"day figures", [](const RecordedRequest &r) { return isList(r, "/sales/dashboard-stats/"); }},
            {"sale list", [](const RecordedRequest &r) { return isList(r, "/sales/") && !r.queryValue("customer_id"); }},
            {"customer list",
             [](const RecordedRequest &r) {
                 return isList(r, "/customers/") && !r.queryValue("is_active") && !r.queryValue("current_credit__gt");
             }},
            {"creditors", [](const RecordedRequest &r) { return isList(r, "/customers/") && r.queryValue("current_credit__gt"); }},
            {"active customers",
             [](const RecordedRequest &r) {
                 return isList(r, "/customers/") && r.queryValue("is_active") && !r.queryValue("current_credit__gt");
             }},
            {"Brian's record", [=, this](const RecordedRequest &r) { return r.method == "GET" && r.path == customerPath.arg(brianId); }},
            {"Okello's record", [=, this](const RecordedRequest &r) { return r.method == "GET" && r.path == customerPath.arg(okelloId); }},
            {"Brian's credit sales", [this](const RecordedRequest &r) { return isList(r, "/sales/") && r.queryValue("customer_id") == brianId; }},
            {"Okello's credit sales", [this](const RecordedRequest &r) { return isList(r, "/sales/") && r.queryValue("customer_id") == okelloId; }},
            {"supplier list", [](const RecordedRequest &r) { return isList(r, "/suppliers/"); }},
            {"suppliers with balance", [](const RecordedRequest &r) { return isList(r, "/suppliers/with_balance/"); }},
            {"purchase list", [](const RecordedRequest &r) { return isList(r, "/purchases/"); }},
            {"cash book", [](const RecordedRequest &r) { return isList(r, "/cashflow/"); }},
        };
    }

    // The holders that asked the backend again since the journal's entry `from`.
    QStringList askedSince(qsizetype from) const
    {
        // Each holder is named at most once, because of the break, and names come in holders()
        // order. Two GET /sales/ requests after `from` still give "sale list" a single time.
        QStringList asked;
        const auto &journal = net.backend.requests();
        for (const Holder &holder : holders()) {
            for (qsizetype i = from; i < journal.size(); ++i) {
                if (holder.asks(journal[i])) {
                    asked << QString::fromLatin1(holder.name);
                    break;
                }
            }
        }
        return asked;
    }

    int timesAsked(const char *name, qsizetype from) const
    {
        // Counts every matching entry after `from`, unlike askedSince. A name that is in no holder
        // gives 0.
        int times = 0;
        const auto &journal = net.backend.requests();
        for (const Holder &holder : holders()) {
            if (qstrcmp(holder.name, name) != 0)
                continue;
            for (qsizetype i = from; i < journal.size(); ++i)
                times += holder.asks(journal[i]) ? 1 : 0;
        }
        return times;
    }

    // Waits until what the write changed has been asked again and answered.
    void settle(qsizetype from, const QStringList &expected)
    {
        // Waits only until at least as many holders as expected have asked and all are idle; the
        // names are not compared here. Extra holders also end the wait. On a 10 s timeout it only
        // warns, listing what was sent, so the caller's comparison reports the mismatch.
        if (!QTest::qWaitFor([&] { return askedSince(from).size() >= expected.size() && idle(); }, 10000))
        {
            QStringList sent;
            for (qsizetype i = from; i < net.backend.requests().size(); ++i)
                sent << net.backend.requests()[i].method + QLatin1Char(' ') + net.backend.requests()[i].path;
            qWarning("the holders did not ask again: %s; sent %s", qPrintable(askedSince(from).join(", ")),
                     qPrintable(sent.join(", ")));
        }
    }

    Json saleBody(const QString &customerId, double paid) const
    {
        // One Cola at 2,000. Any positive payment makes it a CASH sale, and a payment of 0 makes
        // it CREDIT. saleBody(brianId, 0) is Brian buying 2,000 on credit.
        Json body{{"items", Json::array({{{"product_id", "3"}, {"product_name", "Cola 300ml"}, {"quantity", 1},
                                          {"unit_price", 2000.0}, {"subtotal", 2000.0}}})},
                  {"subtotal", 2000.0},
                  {"total", 2000.0},
                  {"amount_paid", paid},
                  {"payment_method", paid > 0 ? "CASH" : "CREDIT"}};
        // An empty id, as in saleBody({}, 2000), leaves customer_id out and makes a walk-in sale.
        if (!customerId.isEmpty())
            body["customer_id"] = json::toStd(customerId);
        return body;
    }

    // Declared before net, so durations, store and connectivity are built before the signed-in
    // backend and destroyed after it.
    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity{{"wifi"}};
    SignedInBackend net;
    // Set in the constructor from the demo data, before any holder is read.
    QString brianId;
    QString okelloId;
};

using Write = std::function<void(ShopFixture &)>;

void post(ShopFixture &fx, const QString &path, Json body)
{
    // Waits for the reply and drops it; the tests look only at the requests that follow.
    testing::await(fx.net.client().post(path, std::move(body)));
}

} // namespace

// Lets a Write travel in a QTest data column.
Q_DECLARE_METATYPE(Write)

// Every write the shop makes, here or replayed from the offline queue, asks
// again each holder whose data it changes, and no other.
class ShopDataRefreshTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aWriteAsksAgainTheHoldersOfWhatItChanged_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QStringList>("asked");
        // A sale touches stock, the day's figures, the sale list and the cash book. A credit sale
        // to Brian also touches every customer holder that shows his debt.
        const QStringList sale{"product list", "product", "day figures", "sale list", "cash book"};
        const QStringList brianCredit{"customer list", "creditors", "active customers", "Brian's record",
                                      "Brian's credit sales"};
        const QStringList purchase{"supplier list", "suppliers with balance", "purchase list"};
        const QStringList stock{"product list", "product", "day figures"};

        QTest::newRow("cash sale") << Write([](ShopFixture &fx) { post(fx, "/sales/", fx.saleBody({}, 2000)); })
                                   << sale;
        // The same sale as the cash row, but unpaid and to Brian, so both groups are asked.
        QTest::newRow("credit sale") << Write([](ShopFixture &fx) { post(fx, "/sales/", fx.saleBody(fx.brianId, 0)); })
                                     << sale + brianCredit;
        QTest::newRow("credit payment") << Write([](ShopFixture &fx) {
            // A negative amount lowers Brian's debt. No stock or sale holder changes, so only his
            // holders ask.
            post(fx, "/customers/" + fx.brianId + "/update_credit/", Json{{"amount", -5000.0}});
        }) << brianCredit;
        QTest::newRow("return") << Write([](ShopFixture &fx) {
            // A cash sale is made first, so that the return has a sale line to refer to.
            const Json sale = testing::await(fx.net.client().post("/sales/", fx.saleBody({}, 2000))).data;
            const Json line = sale["items"][0];
            post(fx, "/returns/",
                 Json{{"sale_id", sale["id"]}, {"items", Json::array({{{"sale_item_id", line["id"]}, {"quantity", 1}}})},
                      {"reason", "damaged"}, {"refund_method", "cash"}});
        }) << sale + QStringList{"customer list", "creditors", "active customers", "Brian's record", "Okello's record",
                                 "Brian's credit sales", "Okello's credit sales"};
        QTest::newRow("stock receipt") << Write([](ShopFixture &fx) {
            // Uses whichever supplier the backend lists first.
            const QString supplierId = json::displayText(fx.net.backend.collection("/suppliers/").items().front()["id"]);
            // Creates a purchase of 20 Cola at 1,200, fully paid (20 × 1,200 = 24,000), then
            // receives all 20 against the new item's id.
            const Json created = testing::await(fx.net.client().post(
                "/purchases/", Json{{"supplier_id", json::toStd(supplierId)}, {"paid_amount", 24000.0},
                                    {"items", Json::array({{{"product_id", "3"}, {"quantity", 20}, {"unit_price", 1200.0}}})}})).data;
            post(fx, "/purchases/" + json::displayText(created["id"]) + "/receive/",
                 Json{{"items", Json::array({{{"purchase_item_id", created["items"][0]["id"]}, {"quantity", 20},
                                               {"unit_cost", 1200.0}}})}});
        }) << stock + purchase;
        QTest::newRow("purchase received") << Write([](ShopFixture &fx) {
            // Receives 48 Cola on the seeded purchase INV-7004.
            const QString id = fx.purchaseIdOf("INV-7004");
            post(fx, "/purchases/" + id + "/receive/",
                 Json{{"items", Json::array({{{"purchase_item_id", "demo-4-1"}, {"quantity", 48}, {"unit_cost", 1200.0}}})}});
        }) << stock + purchase;
        QTest::newRow("purchase payment") << Write([](ShopFixture &fx) {
            // A payment on INV-7003 changes only supplier and purchase holders, not stock.
            post(fx, "/purchases/" + fx.purchaseIdOf("INV-7003") + "/record-payment/",
                 Json{{"payment_method", "cash"}, {"amount", 1000.0}});
        }) << purchase;
        QTest::newRow("cash-book entry") << Write([](ShopFixture &fx) {
            post(fx, "/cashflow/", Json{{"transaction_type", "income"}, {"amount", 15000.0},
                                        {"description", "Float top-up"}, {"payment_method", "cash"}});
        }) << QStringList{"cash book"};
        QTest::newRow("replayed credit sale") << Write([](ShopFixture &fx) {
            // The sale is queued rather than sent. The sync service is set up only afterwards, and
            // the awaited pass is what sends it.
            OfflineQueueService::instance().enqueue("POST", "/sales/", fx.saleBody(fx.brianId, 0), Json::object(), 100,
                                                    10, QString("replayed-sale"));
            auto &sync = OfflineSyncService::instance();
            sync.initialize(fx.net.client(), fx.net.secureStorage());
            testing::await(sync.syncOfflineQueue());
        }) << sale + brianCredit;
    }

    void aWriteAsksAgainTheHoldersOfWhatItChanged()
    {
        QFETCH(Write, write);
        QFETCH(QStringList, asked);
        ShopFixture fx;
        // Taken after the fixture's own loads, so only requests caused by the write are counted.
        const qsizetype from = fx.net.backend.requests().size();

        write(fx);
        fx.settle(from, asked);

        QStringList actual = fx.askedSince(from);
        // Both lists are sorted because askedSince follows holders() order and the rows list names
        // in their own order.
        actual.sort();
        asked.sort();
        QCOMPARE(actual, asked);
    }

    // The figures staff found stale after a credit sale of UGX 2,000 to a
    // customer owing 45,000: every holder now shows 47,000.
    void aCreditSaleShowsTheNewDebtEverywhere()
    {
        ShopFixture fx;
        const qsizetype from = fx.net.backend.requests().size();
        post(fx, "/sales/", fx.saleBody(fx.brianId, 0));
        // Waits for at least three holders to ask; more may follow, and all must be idle.
        fx.settle(from, {"customer list", "creditors", "Brian's record"});

        ProviderContainer &c = fx.net.container;
        // Brian owed 45,000. An unpaid 2,000 sale brings his debt to 47,000.
        QCOMPARE(c.read(customerProvider, fx.brianId).value().value().currentCredit, 47000.0);
        const auto debtIn = [&](const QList<CustomerModel> &customers) {
            for (const CustomerModel &customer : customers) {
                if (customer.id == fx.brianId)
                    return customer.currentCredit;
            }
            // -1 when Brian is missing from the list, so his absence fails the comparison.
            return -1.0;
        };
        QCOMPARE(debtIn(c.read(customersWithCreditProvider).value().value()), 47000.0);
        QCOMPARE(debtIn(c.read(customerListProvider).state().customers.toList()), 47000.0);
        QCOMPARE(c.read(creditorSalesProvider, fx.brianId).value().value().size(), 1);
    }

    // Receiving 48 Cola lifts it off the low-stock list: the count shown falls.
    void aReceiptLowersTheLowStockCountShown()
    {
        ShopFixture fx;
        // Read after the fixture has loaded, so it is the count from before the receipt.
        const qint64 before = fx.net.container.read(dashboardStatsProvider).state().lowStockCount;
        const qsizetype from = fx.net.backend.requests().size();
        post(fx, "/purchases/" + fx.purchaseIdOf("INV-7004") + "/receive/",
             Json{{"items", Json::array({{{"purchase_item_id", "demo-4-1"}, {"quantity", 48}, {"unit_cost", 1200.0}}})}});
        fx.settle(from, {"product list", "product", "day figures"});

        QCOMPARE(fx.net.container.read(dashboardStatsProvider).state().lowStockCount, before - 1);
        // 4 in stock plus 48 received gives 52, which is above the low mark of 12. That is why the
        // count shown drops by one.
        QCOMPARE(fx.net.container.read(productProvider, cola).value().value().quantity, qint64(52));
    }

    // Three queued sales replayed in one pass: the day's figures and the sale
    // list are asked once, when the pass ends, and show all three.
    void aReplayPassAsksOnceWhenItEnds()
    {
        ShopFixture fx;
        const qint64 salesBefore = fx.net.container.read(dashboardStatsProvider).state().todaySalesCount;
        // Distinct keys for the three entries, all queued before the sync service is set up.
        for (const char *key : {"offline-1", "offline-2", "offline-3"})
            OfflineQueueService::instance().enqueue("POST", "/sales/", fx.saleBody({}, 2000), Json::object(), 100, 10,
                                                    QString(key));
        // Taken after queueing and before the pass, so the journal holds the three sales and what
        // they cause.
        const qsizetype from = fx.net.backend.requests().size();
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());
        testing::await(sync.syncOfflineQueue());
        fx.settle(from, {"product list", "product", "day figures", "sale list", "cash book"});

        // Three separate POSTs reached the backend, yet the day's figures and the sale list are
        // each asked only once.
        QCOMPARE(fx.net.backend.requestCount("POST", "/sales/"), 3);
        QCOMPARE(fx.timesAsked("day figures", from), 1);
        QCOMPARE(fx.timesAsked("sale list", from), 1);
        QCOMPARE(fx.net.container.read(dashboardStatsProvider).state().todaySalesCount, salesBefore + 3);
    }

    // A screen that reloads what it wrote (the payment sheet asks the record
    // and the creditors again) is not doubled; a replay's change asks even a
    // holder already loading, whose request may have left before the write.
    void aReloadAlreadyRunningIsLeftToRunUnlessTheWriteWasReplayed_data()
    {
        QTest::addColumn<bool>("replayed");
        QTest::addColumn<int>("times");
        QTest::newRow("written here") << false << 1;
        // When replayed, Brian's record is expected to be asked twice: once by the page's own
        // reload and once by the refresh.
        QTest::newRow("replayed") << true << 2;
    }

    void aReloadAlreadyRunningIsLeftToRunUnlessTheWriteWasReplayed()
    {
        QFETCH(bool, replayed);
        QFETCH(int, times);
        ShopFixture fx;
        ProviderContainer &c = fx.net.container;
        const qsizetype from = fx.net.backend.requests().size();
        const Json payment{{"amount", -5000.0}};
        const QString path = "/customers/" + fx.brianId + "/update_credit/";
        if (replayed) {
            // The pass is started but not awaited at once. Brian's record is invalidated once the
            // POST has reached the backend, so a reload is already running when the pass finishes.
            OfflineQueueService::instance().enqueue("POST", path, payment, Json::object(), 50, 10, QString("pay-1"));
            auto &sync = OfflineSyncService::instance();
            sync.initialize(fx.net.client(), fx.net.secureStorage());
            auto pass = sync.syncOfflineQueue();
            QTRY_COMPARE(fx.net.backend.requestCount("POST", path), 1);
            c.invalidate(customerProvider, fx.brianId); // as the page does
            testing::await(std::move(pass));
        } else {
            // As the payment sheet does: its reload follows the reply at once.
            const auto payAndReload = [&]() -> QCoro::Task<> {
                // The invalidation follows the reply in the same coroutine, just as the sheet
                // reloads right after paying, so only one request for the record is expected.
                co_await fx.net.client().post(path, payment);
                c.invalidate(customerProvider, fx.brianId);
            };
            testing::await(payAndReload());
        }
        fx.settle(from, {"customer list", "creditors", "active customers", "Brian's record", "Brian's credit sales"});

        QCOMPARE(fx.timesAsked("Brian's record", from), times);
        // 45,000 less the payment of 5,000 leaves 40,000 in whichever holder answered last.
        QCOMPARE(c.read(customerProvider, fx.brianId).value().value().currentCredit, 40000.0);
    }

    // A write answered after its session ended changes nothing shown: the
    // next session's holders are built afresh anyway.
    void aWriteOfAnEndedSessionAsksNothing()
    {
        ShopFixture fx;
        const qsizetype from = fx.net.backend.requests().size();
        // The sale is in flight when the session gate is closed and reopened, and only then is its
        // reply awaited.
        auto sale = fx.net.client().post("/sales/", fx.saleBody({}, 2000));
        fx.net.container.read(sessionGateProvider).close();
        fx.net.container.read(sessionGateProvider).open();
        testing::await(std::move(sale));
        QTest::qWait(0); // the turn on which a change would be told
        QVERIFY(fx.idle());
        // No holder asked after the sale, and the failure message lists any that did.
        QVERIFY2(fx.askedSince(from).isEmpty(), qPrintable(fx.askedSince(from).join(", ")));
    }
};

TESOKA_TEST(ShopDataRefreshTest);
#include "ShopDataRefreshTest.moc"
