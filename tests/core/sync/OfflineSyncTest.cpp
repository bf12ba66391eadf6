/*
 * Checks the offline write queue: which writes that fail for lack of network the API client keeps,
 * with what priority, key and headers, and how OfflineSyncService replays them on reconnect or on
 * demand. Queued rows belong to a shop and stay in that shop's database file across sign-outs and
 * shop switches. A pass stops when the shop or the session changes. Further tests cover the
 * archive of failed requests with its waiting pause, conversion of legacy pending sales, and rows
 * that cannot be decoded. SyncFixture sets up the signed-in backend double, the shop's file and
 * the queue, and its destructor stops any pass before the members go.
 */
#include "core/database/DatabaseHelper.h"
#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/AuthSessionExpiredController.h"
#include "core/services/ErrorInterceptor.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SessionGate.h"
#include "core/utils/AppDurations.h"
#include "core/utils/ErrorMessages.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// A signed-in backend double with a local store, fake connectivity, no
// replay pause and a "/sales/" route answering {"id": 987}.
struct SyncFixture
{
    // The shop's file is opened before the queue is initialized, so queued writes go into the
    // signed-in shop's store.
    SyncFixture()
    {
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        DatabaseHelper::instance().initializeForShop(net.shopId());
        OfflineQueueService::instance().initialize();
        net.backend.addCollection("/things/");
        // The sale route answers with a server id; reconnectReplaysByPriorityAndRekeysTheSale
        // expects the local sale to be stored again under that id, 987.
        net.backend.route("POST", "/sales/", [](const RouteContext &) {
            return BackendReply::json(201, Json{{"id", 987}, {"receipt_number", "R-1"}});
        });
    }
    ~SyncFixture()
    {
        // A pass must not outlive the client and store it uses.
        auto &sync = OfflineSyncService::instance();
        // The destructor body runs before the members are destroyed, so dispose and the wait
        // happen while net and store still exist; a pass still running after 10 seconds is not
        // reported.
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
    }

    // Reads the pending rows of the database that is open now, so the result depends on which shop
    // is signed in, or on the start-up file when none is.
    std::vector<QueuedRequest> pending() { return OfflineQueueService::instance().getPendingRequests(); }
    void sync()
    {
        // initialize comes before each pass, so the service always uses this fixture's client and
        // stored credentials.
        auto &sync = OfflineSyncService::instance();
        sync.initialize(net.client(), net.secureStorage());
        testing::await(sync.syncOfflineQueue());
    }
    // One offline sale whose single line, 2 × 2500, matches its total of 5000, so that rekeying
    // can be checked on both the sale and its items.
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

    // Signs out of the open shop and into the session's shop as the session
    // holder does: the store is closed before the credentials go, and the new
    // shop's file is open before its credentials are saved; the new session
    // opens the gate.
    void switchTo(const Json &session)
    {
        SecureStorageService &storage = net.secureStorage();
        signOut();
        // The shop id comes from the session's "shop" object, so the store opened is the shop of
        // the session being signed into.
        DatabaseHelper::instance().initializeForShop(json::stringOr(session["shop"], "id"));
        testing::await(storage.saveAccessToken(json::stringOr(session, "access")));
        testing::await(storage.saveRefreshToken(json::stringOr(session, "refresh")));
        testing::await(storage.saveUserData(UserModel::fromJson(session["user"])));
        testing::await(storage.saveShopData(ShopModel::fromJson(session["shop"])));
        gate().open();
    }

    // Signs out as the session holder does: the gate, the store, then the credentials.
    void signOut()
    {
        gate().close();
        DatabaseHelper::instance().closeDatabase();
        testing::await(net.secureStorage().clearAuthData());
    }

    // Read through the provider container, so each call returns the same SessionGate holder.
    SessionGate &gate() { return net.container.read(sessionGateProvider); }

    // Starts a write the backend holds unanswered, and waits until it is there.
    QCoro::Task<ApiResponse> heldWrite(const Json &body)
    {
        // Only the next POST to "/things/" is held; later writes to that path get the collection's
        // normal answers.
        net.backend.scriptOnce("POST", "/things/", BackendReply::route().held());
        auto write = net.client().post("/things/", body);
        // Aborts the whole run if the write has not reached the backend within qWaitFor's default
        // wait.
        if (!QTest::qWaitFor([&] { return net.backend.heldRequestCount() == 1; }))
            qFatal("the write did not reach the backend");
        // Hands back the still-pending task, so the test chooses what happens, such as a shop
        // switch, before its failure lands.
        return write;
    }

    // Members are destroyed in reverse order, net first and durations last, so the backend goes
    // before the connectivity fake, the store and the altered durations are put back.
    ScopedDurations durations;
    ScopedStore store;
    // Starts with only "none", so no reconnect pass begins by itself; a test starts one by
    // changing the kinds.
    ScopedFakeConnectivity connectivity{{"none"}};
    SignedInBackend net;
};

// Returns the TransportFailure the request ends with. Other exceptions pass through, and a request
// that succeeds stops the run.
TransportFailure failureOf(QCoro::Task<ApiResponse> task)
{
    try {
        testing::await(std::move(task));
    } catch (const TransportFailure &failure) {
        return failure;
    }
    qFatal("the request did not fail");
}

// The body is absent unless given, as for reads and removals.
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
    // Both writes fail on the refused connection and are queued. The sale row comes first with
    // priority 1 and 3 retries, its body stored as sent, and a generated idempotency key also
    // stored as a header. The stored headers hold neither Authorization nor X-Shop-ID; replays add
    // them, as the rekey and shop-switch tests show. The DELETE gets priority 0 and no key.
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
        // Sign-in and password change carry password fields; password reset, a read and a write
        // opted out by skipOfflineQueue carry none. No row may be queued in any case.
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("withPassword");
        QTest::addColumn<bool>("optedOut");
        QTest::newRow("sign-in") << "POST" << "/auth/login/" << true << false;
        QTest::newRow("password change") << "POST" << "/auth/change-password/" << true << false;
        QTest::newRow("password reset") << "POST" << "/auth/reset-password/" << false << false;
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
        // Only the first two rows set withPassword, so password reset is checked with no body at
        // all.
        if (withPassword)
            request.body = Json{{"old_password", "a"}, {"new_password", "b"}, {"password", "c"}};
        request.skipOfflineQueue = optedOut;
        const TransportFailure failure = failureOf(fx.net.client().send(request));
        QVERIFY(!failure.queuedOffline());
        QCOMPARE(fx.pending().size(), size_t(0));
    }

    // A receive timeout is no network failure: the PUT held past 300 ms fails, and no row is
    // queued.
    void receiveTimeoutIsNotKept()
    {
        SyncFixture fx;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        fx.net.backend.scriptOnce("PUT", "/things/1/", BackendReply::hold());
        failureOf(fx.net.client().put("/things/1/", Json{{"name", "x"}}));
        QCOMPARE(fx.pending().size(), size_t(0));
        // Lets the backend answer the held PUT before the fixture is torn down.
        fx.net.backend.releaseHeldRequests();
    }

    void aWriteFailingAfterItsShopIsLeftIsKeptForThatShop_data()
    {
        QTest::addColumn<bool>("intoAnotherShop");
        QTest::newRow("signed into another shop") << true;
        QTest::newRow("signed out") << false;
    }
    // A write started in shop A is held, the till leaves A, and only then is the connection
    // refused. The write is reported as queued, the open store's connection id is unchanged, and
    // the open file holds nothing, so the row went into A's own file. Back in A, the row carries
    // A's id and goes out under A's shop header with the first attempt's key and body.
    void aWriteFailingAfterItsShopIsLeftIsKeptForThatShop()
    {
        QFETCH(bool, intoAnotherShop);
        SyncFixture fx;
        auto &helper = DatabaseHelper::instance();
        const Json shopA = fx.net.session;
        const Json shopB = fx.net.backend.signedInAdmin("other-shop", "bea");
        const QString idA = fx.net.shopId();
        auto write = fx.heldWrite(Json{{"name", "Amina"}});
        // The key of the first attempt is kept to check that the replay reuses it.
        const QByteArray key = fx.net.backend.requests("POST", "/things/").at(0).header("Idempotency-Key");

        // The till leaves shop A before the network fails the write.
        if (intoAnotherShop) {
            fx.switchTo(shopB);
        } else {
            fx.signOut();
            // With the shop signed out, the queue is initialized again on the start-up file, as
            // the app has it.
            OfflineQueueService::instance().initialize(); // the start-up file, as the app has it
        }
        const quint64 openStore = helper.connectionId();
        fx.net.backend.refuse();
        const TransportFailure failure = failureOf(std::move(write));
        QVERIFY(failure.queuedOffline());
        QCOMPARE(helper.connectionId(), openStore); // the open store stayed as it was
        QVERIFY(fx.pending().empty());

        QVERIFY(fx.net.backend.resume());
        if (intoAnotherShop) {
            fx.sync(); // B's pass leaves A's write alone
            // The count stays at the one held attempt: B's pass sent nothing of A's.
            QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 1);
        }
        fx.switchTo(shopA);
        const auto kept = fx.pending();
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept[0].shopId, std::optional<QString>(idA));
        fx.sync();
        const auto sent = fx.net.backend.requests("POST", "/things/");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[1].header("X-Shop-ID"), idA.toUtf8());
        QCOMPARE(sent[1].header("Idempotency-Key"), key);
        QCOMPARE(sent[1].json(), Json({{"name", "Amina"}}));
        QVERIFY(fx.pending().empty());
    }

    // A's file is overwritten with 4096 bytes of 'x', so it cannot be opened as a database. The
    // late failure is then not reported as queued and shows the plain offline message, and the
    // start-up file stays empty too.
    void aWriteItsShopsFileCannotTakeIsNotKept()
    {
        SyncFixture fx;
        const QString idA = fx.net.shopId();
        auto write = fx.heldWrite(Json{{"name", "Amina"}});
        fx.signOut();
        OfflineQueueService::instance().initialize();
        QFile damaged(fx.store.filePath(DatabaseHelper::shopFileName(idA)));
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();

        fx.net.backend.refuse();
        const TransportFailure failure = failureOf(std::move(write));
        QVERIFY(!failure.queuedOffline());
        QCOMPARE(getErrorMessage(failure), QStringLiteral("No internet connection. Please check your network."));
        QVERIFY(fx.pending().empty()); // nor in the start-up file
    }

    // The DELETE (priority 0) is queued a minute before the sale (priority 100), yet the sale is
    // sent first, so priority comes before age. The replay sends the sale's key, drops
    // X-Local-Sale-ID and adds the current bearer token. The local sale then lives on under the
    // server's id 987, marked synced and with its one item, and "local-1" is gone.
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

        // The move from "none" to having "wifi" starts a pass; QTRY_VERIFY waits for it to end.
        fx.connectivity.fake.change({"none", "wifi"});
        QTRY_VERIFY(!sync.isSyncing());
        const auto left = fx.pending();
        // On failure, the message shows the first row's stored error.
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

    void equalWritesAreSentOncePerKey_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("firstKey"); // empty: none
        QTest::addColumn<QString>("secondKey");
        QTest::addColumn<QString>("secondShop"); // empty: the signed-in shop
        QTest::addColumn<QStringList>("sentKeys");
        // Distinct keys are both sent; one key queued twice is sent once; a keyless removal queued
        // twice is sent once, with an empty key header. A copy with the same key for another shop
        // is not sent on this shop's pass.
        QTest::newRow("two equal payments, each with its key")
            << "POST" << "pay-1" << "pay-2" << "" << QStringList{"pay-1", "pay-2"};
        QTest::newRow("one payment queued twice") << "POST" << "pay-1" << "pay-1" << "" << QStringList{"pay-1"};
        QTest::newRow("one removal queued twice, without a key") << "DELETE" << "" << "" << "" << QStringList{""};
        QTest::newRow("another shop's copy") << "POST" << "pay-1" << "pay-1" << "other-shop" << QStringList{"pay-1"};
    }
    void equalWritesAreSentOncePerKey()
    {
        QFETCH(QString, method);
        QFETCH(QString, firstKey);
        QFETCH(QString, secondKey);
        QFETCH(QString, secondShop);
        QFETCH(QStringList, sentKeys);
        SyncFixture fx;
        auto &queue = OfflineQueueService::instance();
        fx.net.backend.collection("/things/").add(Json{{"name", "old"}});
        const bool post = method == QLatin1String("POST");
        const QString path = post ? "/things/" : "/things/1/";
        const std::optional<Json> body = post ? std::optional(Json{{"amount", -5000.0}}) : std::nullopt;
        // An empty string in the table means no key, or no shop given, and maps to nullopt.
        const auto keyOf = [](const QString &key) { return key.isEmpty() ? std::nullopt : std::optional(key); };
        const auto shopOf = [](const QString &shop) { return shop.isEmpty() ? std::nullopt : std::optional(shop); };
        queue.enqueue(method, path, body, Json::object(), 1, 3, keyOf(firstKey));
        // The second row is made a second later, so the two rows have distinct creation times.
        fx.store.clock().advance(std::chrono::seconds(1));
        queue.enqueue(method, path, body, Json::object(), 1, 3, keyOf(secondKey), shopOf(secondShop));

        fx.sync();

        QStringList sent;
        for (const RecordedRequest &request : fx.net.backend.requests(method, path))
            sent << QString::fromUtf8(request.header("Idempotency-Key"));
        QCOMPARE(sent, sentKeys);
        QVERIFY(fx.pending().empty());
        // Another shop's row waits, untouched, for its own shop's pass.
        const auto left = DatabaseHelper::instance().database().query("SELECT shop_id, retry_count FROM offline_queue");
        QCOMPARE(left.size(), size_t(secondShop.isEmpty() ? 0 : 1));
        if (!left.empty()) {
            QCOMPARE(left[0].value("shop_id").toString(), secondShop);
            QCOMPARE(left[0].value("retry_count").toInt(), 0);
        }
    }

    // B's row and A's first row share id 1 in their own files. The pass is held on A's first
    // request while the till signs into B. Once released, the pass stops: only A's first request
    // went out, under A's header. B's row is neither sent under A nor counted, and goes out on B's
    // own pass. Back in A, both of A's rows wait with no retries counted.
    void passStopsWhenTheShopChangesAndLeavesTheNewShopsRows()
    {
        SyncFixture fx;
        auto &helper = DatabaseHelper::instance();
        auto &queue = OfflineQueueService::instance();
        const Json shopA = fx.net.session;
        const Json shopB = fx.net.backend.signedInAdmin("other-shop", "bea");
        const QString idA = fx.net.shopId();
        const QString idB = json::stringOr(shopB["shop"], "id");
        // Row 1 of B's file shares its id with A's first row.
        helper.initializeForShop(idB);
        queue.enqueue("POST", "/things/", Json{{"from", "B"}}, Json::object(), 1, 3);
        helper.initializeForShop(idA);
        queue.enqueue("POST", "/things/", Json{{"from", "A"}, {"n", 1}}, Json::object(), 1, 3);
        fx.store.clock().advance(std::chrono::minutes(1));
        queue.enqueue("POST", "/things/", Json{{"from", "A"}, {"n", 2}}, Json::object(), 1, 3);
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());

        // A's first request waits for its answer while the till signs into B.
        fx.net.backend.script("POST", "/things/", BackendReply::route().held(), 1);
        auto pass = sync.syncOfflineQueue();
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
        fx.switchTo(shopB);
        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(pass));

        const auto sent = fx.net.backend.requests("POST", "/things/");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].header("X-Shop-ID"), idA.toUtf8());
        QCOMPARE(sent[0].json().dump(), std::string(R"({"from":"A","n":1})"));
        auto left = fx.pending();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].body->dump(), std::string(R"({"from":"B"})"));
        QCOMPARE(left[0].retryCount, 0);

        // B's row goes out on B's own pass, under B.
        testing::await(sync.syncOfflineQueue());
        const auto later = fx.net.backend.requests("POST", "/things/");
        QCOMPARE(later.size(), 2);
        QCOMPARE(later[1].header("X-Shop-ID"), idB.toUtf8());
        QCOMPARE(later[1].json().dump(), std::string(R"({"from":"B"})"));
        QVERIFY(fx.pending().empty());

        // A's rows wait in A's file, uncounted, for A's next pass.
        fx.switchTo(shopA);
        left = fx.pending();
        QCOMPARE(left.size(), size_t(2));
        QCOMPARE(left[0].retryCount + left[1].retryCount, 0);
    }

    void expiredSessionEndsThePassAtItsFirstRefusal()
    {
        SyncFixture fx;
        auto &helper = DatabaseHelper::instance();
        auto &queue = OfflineQueueService::instance();
        // The start-up file has its queue table, as after start-up.
        helper.closeDatabase();
        queue.initialize();
        helper.initializeForShop(fx.net.shopId());
        for (int n : {1, 2, 3}) {
            queue.enqueue("POST", "/things/", Json{{"n", n}}, Json::object(), 1, 3);
            fx.store.clock().advance(std::chrono::seconds(1));
        }
        // With both tokens expired, the first replay is refused and the refresh cannot recover the
        // session.
        fx.net.backend.auth().expireAllAccessTokens();
        fx.net.backend.auth().expireAllRefreshTokens();
        // The app's forced sign-out closes the shop's file on the event.
        QObject app;
        QObject::connect(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired, &app,
                         [] { DatabaseHelper::instance().closeDatabase(); });
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);

        fx.sync();

        // One expiry signal and one request for three rows: the pass ends at the first refusal
        // instead of trying each row.
        QCOMPARE(expired.count(), 1);
        const auto sent = fx.net.backend.requests("POST", "/things/");
        QCOMPARE(sent.size(), 1);
        QVERIFY(sent[0].hasHeader("Authorization"));
        // After the handler closed the shop's file, the start-up file is the open one, and it
        // gained no rows.
        QVERIFY(fx.pending().empty()); // the start-up file: nothing was counted there
        helper.initializeForShop(fx.net.shopId());
        const auto rows = fx.pending();
        QCOMPARE(rows.size(), size_t(3));
        for (const QueuedRequest &row : rows)
            QCOMPARE(row.retryCount, 0);

        // The next signed-in pass sends them all.
        fx.switchTo(fx.net.backend.signedInAdmin());
        testing::await(OfflineSyncService::instance().syncOfflineQueue());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 4);
        QVERIFY(fx.pending().empty());
    }

    // A session ending closes the gate before the sign-in data and the store
    // go. A replay the closed gate refuses meanwhile is no failure of its row:
    // the rows stay as they were, uncounted and unarchived, for the next sign-in.
    void aReplayRefusedForAnEndedSessionStaysQueued()
    {
        SyncFixture fx;
        auto &queue = OfflineQueueService::instance();
        for (int n : {1, 2}) {
            queue.enqueue("POST", "/things/", Json{{"n", n}}, Json::object(), 1, 3);
            fx.store.clock().advance(std::chrono::seconds(1));
        }
        // Only the gate closes; the rows are still readable and the token still stored, so nothing
        // but the gate stops the replay.
        fx.gate().close(); // the store is still open, the tokens still stored

        fx.sync();
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
        const auto rows = fx.pending();
        QCOMPARE(rows.size(), size_t(2));
        for (const QueuedRequest &row : rows)
            QCOMPARE(row.retryCount, 0);
        // The refused replays were not moved to the archive either.
        QVERIFY(DatabaseHelper::instance().getFailedRequests().empty());

        // switchTo opens the gate again, so the same rows now go out.
        fx.switchTo(fx.net.backend.signedInAdmin());
        testing::await(OfflineSyncService::instance().syncOfflineQueue());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 2);
        QVERIFY(fx.pending().empty());
    }

    void removalOfAGoneRecordIsDone_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("fromArchive");
        // A 404 or 410 answer to a DELETE counts as done, both from the queue and from the
        // archive. A 500 to a DELETE and a 404 to a POST are failures that keep the text shown in
        // the table.
        QTest::addColumn<QString>("failure"); // the text a failed replay keeps; empty: the request is done
        QTest::newRow("queued DELETE answered 404") << "DELETE" << 404 << false << "";
        QTest::newRow("queued DELETE answered 410") << "DELETE" << 410 << false << "";
        QTest::newRow("queued DELETE answered 500")
            << "DELETE" << 500 << false << "TransportFailure: Server error. Please try again later.";
        QTest::newRow("queued POST answered 404")
            << "POST" << 404 << false << "TransportFailure: Resource not found.";
        QTest::newRow("archived DELETE answered 404") << "DELETE" << 404 << true << "";
        QTest::newRow("archived DELETE answered 410") << "DELETE" << 410 << true << "";
        QTest::newRow("archived POST answered 404")
            << "POST" << 404 << true << "TransportFailure: Resource not found.";
    }
    void removalOfAGoneRecordIsDone()
    {
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(bool, fromArchive);
        QFETCH(QString, failure);
        SyncFixture fx;
        const QString path = "/things/7/";
        fx.net.backend.scriptAlways(method, path, BackendReply::detail(status, "Not found."));
        auto &helper = DatabaseHelper::instance();
        auto &sync = OfflineSyncService::instance();
        const bool done = failure.isEmpty();

        // An archived row is retried once: a row that is done leaves the archive, and a failing
        // row stays there.
        if (fromArchive) {
            DatabaseHelper::FailedRequest archived;
            archived.method = method;
            archived.url = path;
            if (method == QLatin1String("POST"))
                archived.body = R"({"note":"x"})";
            archived.createdAt = Clock::nowMs();
            archived.failureReason = "Resource not found.";
            helper.addFailedRequest(archived);
            sync.initialize(fx.net.client(), fx.net.secureStorage());
            testing::await(sync._retryArchivedRequests());
            QCOMPARE(fx.net.backend.requestCount(method, path), 1);
            QCOMPARE(helper.getFailedRequests().size(), size_t(done ? 0 : 1));
            QVERIFY(fx.pending().empty());
            return;
        }

        // One retry allowed: a failure counts on the first pass and archives on the second.
        const std::optional<Json> body =
            method == QLatin1String("POST") ? std::optional(Json{{"note", "x"}}) : std::nullopt;
        // With maxRetries 1, a failing row stays queued after the first pass with retry count 1
        // and its error text, and goes to the archive on the second pass with that text as its
        // reason. A finished row is gone after the first pass, so the second pass sends nothing.
        OfflineQueueService::instance().enqueue(method, path, body, Json::object(), 0, 1);
        fx.sync();
        const auto afterFirst = fx.pending();
        QCOMPARE(afterFirst.size(), size_t(done ? 0 : 1));
        if (!done) {
            QCOMPARE(afterFirst[0].retryCount, 1);
            QCOMPARE(afterFirst[0].errorMessage, std::optional(failure));
        }
        fx.sync();
        QCOMPARE(fx.net.backend.requestCount(method, path), done ? 1 : 2);
        QVERIFY(fx.pending().empty());
        QStringList reasons;
        for (const QVariantMap &row : helper.getFailedRequests())
            reasons << row.value("failure_reason").toString();
        QCOMPARE(reasons, done ? QStringList() : QStringList{failure});
    }

    void changeToNoneStartsNothing()
    {
        SyncFixture fx;
        OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"a", 1}}, Json::object(), 1, 3);
        auto &sync = OfflineSyncService::instance();
        // The connectivity stays "none" before and after the change, so no pass is started.
        fx.connectivity.fake.setKinds({"none"});
        sync.initialize(fx.net.client(), fx.net.secureStorage());
        fx.connectivity.fake.change({"none"});
        // 50 ms gives a pass started in error the time to send; the count stays at 0.
        QTest::qWait(50);
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
    }

    // A replay that cannot reach the backend keeps its single row and counts one retry.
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
        // With the access token gone from storage, the pass sends nothing and does not count the
        // attempt against the row.
        fx.net.storage->entries.remove("access_token");
        fx.sync();
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
        QCOMPARE(fx.pending()[0].retryCount, 0);
    }

    // A row whose URL points at another server is never sent there. It leaves the queue and is
    // archived with foreignServerReason.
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

    // An archived row with retry count 3 is sent on the first run and fails with 500. Rerun 39
    // minutes later it still waits; one more minute, 40 in all, and it goes out with its stored
    // key. Its success clears the archive.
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

        // Only the first POST gets the 500; the later one gets the collection's normal answer.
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

    // Two archived rows and an expired session: the run sends one request, signals the expiry once
    // and keeps both rows. After a new sign-in, both go out in one run, three requests in all, and
    // the archive is empty.
    void archiveRunEndsAtAnExpiredSession()
    {
        SyncFixture fx;
        for (int n : {1, 2}) {
            DatabaseHelper::FailedRequest failed;
            failed.method = "POST";
            failed.url = "/things/";
            failed.body = QString(R"({"n":%1})").arg(n);
            failed.createdAt = Clock::nowMs();
            DatabaseHelper::instance().addFailedRequest(failed);
        }
        fx.net.backend.auth().expireAllAccessTokens();
        fx.net.backend.auth().expireAllRefreshTokens();
        QSignalSpy expired(&authSessionExpiredController(), &AuthSessionExpiredController::sessionExpired);
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());

        testing::await(sync._retryArchivedRequests());
        QCOMPARE(expired.count(), 1);
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 1);
        QCOMPARE(DatabaseHelper::instance().getFailedRequests().size(), size_t(2));

        // The refusal was the session's, not the rows': signed in again, both go at once.
        fx.switchTo(fx.net.backend.signedInAdmin());
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 3);
        QCOMPARE(DatabaseHelper::instance().getFailedRequests().size(), size_t(0));
    }

    // A legacy "create sale" operation becomes a queued POST to "/sales/" with priority 100 and 10
    // retries, with its entity id as X-Local-Sale-ID. The "update product" operation is left where
    // it was.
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
        // With no connectivity the converted row is not replayed, so it can still be read from the
        // queue.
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

    void undecodableLegacySaleStaysUnconverted_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("not JSON") << R"({"total":)";
        QTest::newRow("empty") << "";
    }
    // A malformed or empty legacy payload is not converted: nothing is queued, and the legacy row
    // keeps its payload unchanged.
    void undecodableLegacySaleStaysUnconverted()
    {
        QFETCH(QString, payload);
        SyncFixture fx;
        DatabaseHelper::instance().database().run(
            "INSERT INTO pending_operations (operation_type, entity_type, entity_id, payload, created_at) "
            "VALUES (?, ?, ?, ?, ?)",
            {"create", "sale", "legacy-7", payload, "2024-03-01"});
        fx.connectivity.fake.setKinds({"none"});
        OfflineSyncService::instance().initialize(fx.net.client(), fx.net.secureStorage());
        QTRY_COMPARE(fx.connectivity.fake.queries(), 1); // the conversion is over
        QVERIFY(fx.pending().empty());
        const auto left = DatabaseHelper::instance().getPendingOperations();
        QCOMPARE(left.size(), size_t(1));
        QCOMPARE(left[0].value("payload").toString(), payload);
    }

    void undecodableArchiveRowIsNeverSentAndBacksOff_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("headers");
        QTest::newRow("body not JSON") << R"({"a":)" << "{}";
        QTest::newRow("headers not JSON") << R"({"a":1})" << R"({"X-Note":)";
        QTest::newRow("headers not an object") << R"({"a":1})" << R"(["X-Note"])";
    }
    // Rows whose body or headers are not JSON, or whose headers are not an object, are never sent
    // and stay in the archive. The attempt still starts the row's pause.
    void undecodableArchiveRowIsNeverSentAndBacksOff()
    {
        QFETCH(QString, body);
        QFETCH(QString, headers);
        SyncFixture fx;
        DatabaseHelper::FailedRequest failed;
        failed.method = "POST";
        failed.url = "/things/";
        failed.body = body;
        failed.headers = headers;
        failed.createdAt = Clock::nowMs();
        failed.idempotencyKey = "archived-key";
        DatabaseHelper::instance().addFailedRequest(failed);
        auto &sync = OfflineSyncService::instance();
        sync.initialize(fx.net.client(), fx.net.secureStorage());

        // The undecodable row stays archived instead of being dropped.
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
        QCOMPARE(DatabaseHelper::instance().getFailedRequests().size(), size_t(1));

        // Repaired, the row still waits out its pause (retry count 0: five minutes).
        DatabaseHelper::instance().database().run("UPDATE failed_requests SET body = ?, headers = ?",
                                                  {R"({"a":1})", "{}"});
        // Four minutes is short of the pause, so the repaired row is not sent yet.
        fx.store.clock().advance(std::chrono::minutes(4));
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 0);
        fx.store.clock().advance(std::chrono::minutes(1));
        testing::await(sync._retryArchivedRequests());
        QCOMPARE(fx.net.backend.requestCount("POST", "/things/"), 1);
        QCOMPARE(DatabaseHelper::instance().getFailedRequests().size(), size_t(0));
    }
};

TESOKA_TEST(OfflineSyncTest);
#include "OfflineSyncTest.moc"
