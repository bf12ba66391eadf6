#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ErrorInterceptor.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/AppDurations.h"
#include "core/utils/ErrorMessages.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// A signed-in backend double with a local store, fake connectivity, no
// replay pause and a "/sales/" route answering {"id": 987}.
struct SyncFixture
{
    SyncFixture()
    {
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        DatabaseHelper::instance().initializeForShop(net.shopId());
        OfflineQueueService::instance().initialize();
        net.backend.addCollection("/things/");
        net.backend.route("POST", "/sales/", [](const RouteContext &) {
            return BackendReply::json(201, Json{{"id", 987}, {"receipt_number", "R-1"}});
        });
    }
    ~SyncFixture()
    {
        // A pass must not outlive the client and store it uses.
        auto &sync = OfflineSyncService::instance();
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
    }

    std::vector<QueuedRequest> pending() { return OfflineQueueService::instance().getPendingRequests(); }
    void sync()
    {
        auto &sync = OfflineSyncService::instance();
        sync.initialize(net.client(), net.secureStorage());
        testing::await(sync.syncOfflineQueue());
    }
    void storeOfflineSale(const QString &localId)
    {
        DatabaseHelper::OfflineSale sale;
        sale.id = localId;
        sale.saleNumber = "OFFLINE-1";
        sale.totalAmount = 5000;
        sale.paymentMethod = "CASH";
        sale.paymentStatus = "PAID";
        sale.saleDate = "2024-03-10T12:00:00";
        DatabaseHelper::instance().insertOfflineSale(sale);
        DatabaseHelper::instance().insertSaleItem({{"id", "line-1"}, {"sale_id", localId}, {"product_id", "p1"},
                                                   {"product_name", "Soap"}, {"quantity", 2}, {"unit_price", 2500.0},
                                                   {"total", 5000.0}});
    }

    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity{{"none"}};
    SignedInBackend net;
};

TransportFailure failureOf(QCoro::Task<ApiResponse> task)
{
    try {
        testing::await(std::move(task));
    } catch (const TransportFailure &failure) {
        return failure;
    }
    qFatal("the request did not fail");
}

ApiRequest requestOf(const QString &method, const QString &path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = method;
    request.path = path;
    request.body = std::move(body);
    return request;
}

} // namespace

class OfflineSyncTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void networkFailedWritesAreKeptWithoutToken()
    {
        SyncFixture fx;
        fx.net.backend.refuse();
        const TransportFailure post = failureOf(fx.net.client().post("/sales/", Json{{"total", 5000.0}}));
        QVERIFY(post.queuedOffline());
        QCOMPARE(getErrorMessage(post), ErrorInterceptor::keptWriteMessage());
        failureOf(fx.net.client().del("/things/4/"));

        const auto rows = fx.pending();
        QCOMPARE(rows.size(), size_t(2));
        const QueuedRequest &sale = rows[0];
        QCOMPARE(sale.method, QString("POST"));
        QCOMPARE(sale.url, QString("/sales/"));
        QCOMPARE(sale.priority, 1);
        QCOMPARE(sale.maxRetries, 3);
        QCOMPARE(sale.body->dump(), std::string(R"({"total":5000.0})"));
        QVERIFY(sale.idempotencyKey && !sale.idempotencyKey->isEmpty());
        QCOMPARE(json::stringOr(*sale.headers, "Idempotency-Key"), *sale.idempotencyKey);
        QVERIFY(!sale.headers->contains("Authorization"));
        QVERIFY(!sale.headers->contains("X-Shop-ID"));
        const QueuedRequest &removal = rows[1];
        QCOMPARE(removal.method, QString("DELETE"));
        QCOMPARE(removal.priority, 0);
        QVERIFY(!removal.idempotencyKey);
    }

    void writesThatMustNotBeKept_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<bool>("optedOut");
        QTest::newRow("sign-in") << "POST" << "/auth/login/" << true << false;
        QTest::newRow("password change") << "POST" << "/auth/change-password/" << true << false;
        QTest::newRow("read") << "GET" << "/things/" << false << false;
        QTest::newRow("opted out") << "POST" << "/sales/" << false << true;
    }
    void writesThatMustNotBeKept()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(bool, withPassword);
        QFETCH(bool, optedOut);
        SyncFixture fx;
        fx.net.backend.refuse();
        ApiRequest request = requestOf(method, path);
        if (withPassword)
            request.body = Json{{"old_password", "a"}, {"new_password", "b"}, {"password", "c"}};
        request.skipOfflineQueue = optedOut;
        const TransportFailure failure = failureOf(fx.net.client().send(request));
        QVERIFY(!failure.queuedOffline());
        QCOMPARE(fx.pending().size(), size_t(0));
    }

    void receiveTimeoutIsNotKept()
    {
        SyncFixture fx;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        fx.net.backend.scriptOnce("PUT", "/things/1/", BackendReply::hold());
        failureOf(fx.net.client().put("/things/1/", Json{{"name", "x"}}));
        QCOMPARE(fx.pending().size(), size_t(0));
        fx.net.backend.releaseHeldRequests();
    }

    void reconnectReplaysByPriorityAndRekeysTheSale()
    {
        SyncFixture fx;
        auto &queue = OfflineQueueService::instance();
        fx.storeOfflineSale("local-1");
        fx.net.backend.collection("/things/").add(Json{{"name", "old"}});
        queue.enqueue("DELETE", "/things/1/", std::nullopt, Json::object(), 0, 3);
        fx.store.clock().advance(std::chrono::minutes(1));
        queue.enqueue("POST", "/sales/", Json{{"total", 5000.0}}, Json{{"X-Local-Sale-ID", "local-1"}}, 100, 10,
                      QString("sale-key-1"));
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());
        QVERIFY(!sync.isSyncing());

        fx.connectivity.fake.change({"none", "wifi"});
        QTRY_VERIFY(!sync.isSyncing());
        const auto left = fx.pending();
        QVERIFY2(left.empty(), left.empty() ? "" : qPrintable(left[0].errorMessage.value_or("")));
        const auto &journal = fx.net.backend.requests();
        QCOMPARE(journal.size(), 2);
        QCOMPARE(journal[0].method + journal[0].path, QString("POST/sales/"));
        QCOMPARE(journal[1].method + journal[1].path, QString("DELETE/things/1/"));
        QCOMPARE(journal[0].header("Idempotency-Key"), QByteArray("sale-key-1"));
        QVERIFY(!journal[0].hasHeader("X-Local-Sale-ID"));
        QCOMPARE(journal[0].header("Authorization"), "Bearer " + fx.net.accessToken().toUtf8());

        const auto sale = DatabaseHelper::instance().getSale("987");
        QVERIFY(sale.has_value());
        QCOMPARE(sale->value("synced").toInt(), 1);
        QCOMPARE(DatabaseHelper::instance().getSaleItems("987").size(), size_t(1));
        QVERIFY(!DatabaseHelper::instance().getSale("local-1"));
    }

    void changeToNoneStartsNothing()
    {
        SyncFixture fx;
        OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"a", 1}}, Json::object(), 1, 3);
        auto &sync = OfflineSyncService::instance();
        fx.connectivity.fake.setKinds({"none"});
        sync.initialize(fx.net.client(), fx.net.secureStorage());
        fx.connectivity.fake.change({"none"});
        QTest::qWait(50);
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
    }

    void replayWithoutNetworkLeavesOneRow()
    {
        SyncFixture fx;
        OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"a", 1}}, Json::object(), 1, 3);
        fx.net.backend.refuse();
        fx.sync();
        const auto rows = fx.pending();
        QCOMPARE(rows.size(), size_t(1));
        QCOMPARE(rows[0].retryCount, 1);
    }

    void noReplayWithoutAccessToken()
    {
        SyncFixture fx;
        OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"a", 1}}, Json::object(), 1, 3);
        fx.net.storage->entries.remove("access_token");
        fx.sync();
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
        QCOMPARE(fx.pending()[0].retryCount, 0);
    }

    void requestForAnotherServerIsArchivedUnsent()
    {
        SyncFixture fx;
        BackendDouble other;
        QVERIFY(other.start());
        OfflineQueueService::instance().enqueue("POST", other.baseUrl() + "/things/", Json{{"a", 1}},
                                                Json::object(), 1, 3);
        fx.sync();
        QCOMPARE(other.requests().size(), 0);
        QCOMPARE(fx.pending().size(), size_t(0));
        const auto archived = DatabaseHelper::instance().getFailedRequests();
        QCOMPARE(archived.size(), size_t(1));
        QCOMPARE(archived[0].value("failure_reason").toString(), OfflineSyncService::foreignServerReason());
    }

    void archivedRowWaitsForItsPause()
    {
        SyncFixture fx;
        DatabaseHelper::FailedRequest failed;
        failed.method = "POST";
        failed.url = "/things/";
        failed.body = R"({"a":1})";
        failed.retryCount = 3;
        failed.createdAt = Clock::nowMs();
        failed.idempotencyKey = "archived-key";
        DatabaseHelper::instance().addFailedRequest(failed);
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());

        fx.net.backend.script("POST", "/things/", BackendReply::detail(500, "down"), 1);
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 1);
        fx.store.clock().advance(std::chrono::minutes(39));
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 1);
        fx.store.clock().advance(std::chrono::minutes(1));
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 2);
        QCOMPARE(fx.net.backend.lastRequest("POST", "/things/")->header("Idempotency-Key"),
                 QByteArray("archived-key"));
        QCOMPARE(DatabaseHelper::instance().getFailedRequests().size(), size_t(0));
    }

    void legacyPendingSaleBecomesAQueuedPost()
    {
        SyncFixture fx;
        auto &db = DatabaseHelper::instance().database();
        db.run("INSERT INTO pending_operations (operation_type, entity_type, entity_id, payload, created_at) "
               "VALUES (?, ?, ?, ?, ?)",
               {"create", "sale", "legacy-7", R"({"total":100})", "2024-03-01"});
        db.run("INSERT INTO pending_operations (operation_type, entity_type, entity_id, payload, created_at) "
               "VALUES (?, ?, ?, ?, ?)",
               {"update", "product", "p-1", "{}", "2024-03-01"});
        fx.connectivity.fake.setKinds({"none"});
        OfflineSyncService::instance().initialize(fx.net.client(), fx.net.secureStorage());
        QTRY_COMPARE(fx.pending().size(), size_t(1));
        const QueuedRequest row = fx.pending()[0];
        QCOMPARE(row.url, QString("/sales/"));
        QCOMPARE(row.priority, 100);
        QCOMPARE(row.maxRetries, 10);
        QCOMPARE(json::stringOr(*row.headers, "X-Local-Sale-ID"), QString("legacy-7"));
        const auto left = DatabaseHelper::instance().getPendingOperations();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].value("entity_type").toString(), QString("product"));
    }
};

TESOKA_TEST(OfflineSyncTest);
#include "OfflineSyncTest.moc"
