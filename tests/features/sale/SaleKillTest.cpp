/*
 * Runs the real till program in a child process and kills it at chosen moments to check that sales
 * survive a crash. The first test records sales offline over five rounds and kills the till after
 * a random number of printed lines. It then checks that each stored sale is whole, with exactly
 * one queued request, and that one online replay records every sale at the backend once. The
 * second test kills the till while the backend holds its answer to a sale POST and restarts it
 * with the same preferences file. It checks that the retry reuses the request id, so the backend
 * still holds one sale.
 */
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/AppDurations.h"
#include "core/utils/AppLogger.h"
#include "features/sale/providers/SaleRequestId.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/SaleRoutes.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

// The till is killed while it records sales; what it stored is whole, and
// the backend ends up with every sale once.
namespace {

// The products the stand-in sells, at its prices.
void serveProducts(BackendDouble &backend)
{
    // Text ids and large stocks mean that no number of rounds can run a product short.
    CollectionStore &products = backend.addCollection("/products/", CollectionStore::IdKind::Text);
    products.add(Json{{"id", "p1"}, {"name", "Rice 1kg"}, {"selling_price", "4500.00"}, {"quantity", 100000}});
    products.add(Json{{"id", "p2"}, {"name", "Bar Soap"}, {"selling_price", "2500.00"}, {"quantity", 100000}});
    products.add(Json{{"id", "p3"}, {"name", "Cola 300ml"}, {"selling_price", "2000.00"}, {"quantity", 100000}});
}

} // namespace

class SaleKillTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test starts with the logger silenced, since its failures are expected.
    void init() { AppLogger::setLineWriter([](const QString &) {}); }
    void cleanup()
    {
        auto &sync = OfflineSyncService::instance();
        // The sync service is a process-wide singleton, so any pass must stop here before the next
        // test replaces the backend and store it uses.
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
        AppLogger::setLineWriter({});
    }

    void offlineSalesSurviveKillsWholeAndAreRecordedOnce()
    {
        ScopedDurations durations;
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store(QDateTime::currentDateTime());
        ScopedFakeConnectivity connectivity;
        SignedInBackend net;
        CollectionStore &sales = installSaleRoutes(net.backend);
        serveProducts(net.backend);
        const QString shopId = net.shopId();

        // Each of the five rounds adds at least one sale, so at least five local sales exist
        // afterwards.
        for (int round = 0; round < 5; ++round) {
            // bounded(1, 6) yields a value from 1 to 5, the number of printed lines after which
            // the till is killed.
            const int salesBeforeKill = QRandomGenerator::global()->bounded(1, 6);
            QProcess till;
            int printed = 0;
            // Newlines are counted across every read, since one read may carry several lines or
            // part of one. The kill happens as soon as the count reaches the target.
            connect(&till, &QProcess::readyReadStandardOutput, this, [&] {
                printed += int(till.readAllStandardOutput().count('\n'));
                if (printed >= salesBeforeKill)
                    till.kill();
            });
            // Every round shares the same store directory and shop in offline mode, so each run
            // adds to what the earlier runs left.
            till.start(SALE_PROCESS_PATH, {"--mode", "offline", "--store", store.directory(), "--shop", shopId,
                                           "--preferences", QDir(store.root()).filePath("till.ini")});
            QVERIFY(till.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(till.state() == QProcess::NotRunning, 30000);
            // A crash exit shows that the till was killed rather than left to finish on its own.
            QCOMPARE(till.exitStatus(), QProcess::CrashExit);
        }

        DatabaseHelper &helper = DatabaseHelper::instance();
        // Opening the shop's database and queue in this process reads what the killed tills left
        // behind.
        helper.initializeForShop(shopId);
        OfflineQueueService::instance().initialize();
        const auto localSales = helper.database().query("SELECT id FROM sales");
        QVERIFY(localSales.size() >= 5);
        QHash<QString, int> queueRowsBySale;
        // Counts the queued requests for each local sale id, taken from their X-Local-Sale-ID
        // header; a sale queued twice shows as 2.
        for (const QueuedRequest &request : OfflineQueueService::instance().getPendingRequests())
            ++queueRowsBySale[json::stringOr(request.headers.value_or(Json::object()), "X-Local-Sale-ID")];
        for (const QVariantMap &sale : localSales) {
            const QString id = sale["id"].toString();
            const auto lines = helper.getSaleItems(id);
            // Three lines each, with the last one's id ending in _item_2, show that a sale's lines
            // were written whole and are numbered from zero.
            QCOMPARE(lines.size(), size_t(3));
            QCOMPARE(lines[2]["id"].toString(), id + "_item_2");
            QCOMPARE(queueRowsBySale.value(id), 1);
        }
        // Equal sizes mean that no queued request names a sale missing from the table.
        QCOMPARE(queueRowsBySale.size(), int(localSales.size()));
        // No line may point at a sale row that was never stored.
        QCOMPARE(helper.database().scalar("SELECT COUNT(*) FROM sale_items WHERE sale_id NOT IN "
                                          "(SELECT id FROM sales)").toInt(),
                 0);

        // The next start is online and replays the queue.
        auto &sync = OfflineSyncService::instance();
        sync.initialize(net.client(), net.secureStorage());
        // Initializing runs the replay at start-up, and up to a minute is allowed for it to drain
        // the queue.
        QTRY_VERIFY_WITH_TIMEOUT(!sync.isSyncing(), 60000);
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        // One backend sale per local sale shows that none was lost or sent twice.
        QCOMPARE(sales.size(), int(localSales.size()));
        QCOMPARE(helper.database().scalar("SELECT COUNT(*) FROM sales WHERE synced = 1").toInt(),
                 int(localSales.size()));
    }

    void aTillKilledDuringAnOnlineSaleSendsTheSameRequestIdAfterRestart()
    {
        ScopedDurations durations;
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        ScopedStore store(QDateTime::currentDateTime());
        BackendDouble backend;
        QVERIFY(backend.start());
        CollectionStore &sales = installSaleRoutes(backend);
        serveProducts(backend);
        // Signs in to get a token and the shop id used by both runs.
        const Json session = backend.signedInAdmin();
        const QString shopId = json::stringOr(session["shop"], "id");
        const QString preferences = QDir(store.root()).filePath("till.ini");
        // Both runs share the store and till.ini, the preferences file whose request-id key is
        // checked at the end.
        const auto tillArguments = [&](const Json &signIn) {
            return QStringList{"--mode", "checkout", "--store", store.directory(), "--shop", shopId,
                               "--api-url", backend.baseUrl(), "--token", json::stringOr(signIn, "access"),
                               "--preferences", preferences, "--fill"};
        };

        // The backend records the sale and holds its answer; the till dies waiting.
        backend.scriptOnce("POST", "/sales/", BackendReply::route().held());
        QProcess first;
        first.setProcessChannelMode(QProcess::ForwardedChannels);
        first.start(SALE_PROCESS_PATH, tillArguments(session));
        // One held request means the backend has recorded the sale but not answered, so the till
        // is killed while it waits.
        QTRY_VERIFY_WITH_TIMEOUT(backend.heldRequestCount() == 1, 30000);
        first.kill();
        QVERIFY(first.waitForFinished(10000));
        // The sale is already recorded even though the till never saw the reply.
        QCOMPARE(sales.size(), 1);

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedChannels);
        // A fresh sign-in gives the second run a new token, so only the shared store and
        // preferences link it to the first run.
        second.start(SALE_PROCESS_PATH, tillArguments(backend.signedInAdmin()));
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 30000);
        // An exit code of 0 shows that the second run ended normally.
        QCOMPARE(second.exitCode(), 0);

        const auto posts = backend.requests("POST", "/sales/");
        QCOMPARE(posts.size(), 2);
        // The same client_request_id and the same items let the backend treat the retry as the
        // same sale, so it still holds one.
        QCOMPARE(json::stringOr(posts[1].json(), "client_request_id"),
                 json::stringOr(posts[0].json(), "client_request_id"));
        QVERIFY(posts[1].json()["items"] == posts[0].json()["items"]);
        QCOMPARE(sales.size(), 1);
        QSettings saved(preferences, QSettings::IniFormat);
        // Once the sale is recorded, the saved request id is gone from the preferences.
        QVERIFY(!saved.contains(SaleRequestId::storageKey));
        // Releases the first run's held request, whose till is gone.
        backend.releaseHeldRequests();
    }
};

TESOKA_TEST(SaleKillTest);
#include "SaleKillTest.moc"
