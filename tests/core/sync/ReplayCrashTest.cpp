/*
 * Fills a temporary store's offline queue with twenty POSTs, then runs the replay program twice as
 * child processes against a backend double. The first run is killed once at least five posts have
 * arrived. The second run gets a fresh sign-in token and no pause, and must finish. The test then
 * expects exactly twenty idempotency keys and twenty stored items on the backend, and an empty
 * local queue. The test process closes its database before the children start and reopens it only
 * after the second one exits.
 */
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "support/BackendDouble.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QProcess>
#include <QTest>

// The app is killed in the middle of a replay pass; the next start signs in
// again and finishes: every write reaches the backend exactly once.
class ReplayCrashTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void killedPassIsFinishedByNextStartWithoutDuplicates()
    {
        // Twenty is large enough that a pass slowed by the 50 ms pause cannot finish before the
        // kill at five posts.
        constexpr int queued = 20;
        ScopedStore store(QDateTime::currentDateTime());
        BackendDouble backend;
        QVERIFY(backend.start());
        backend.addCollection("/things/");
        const Json session = backend.signedInAdmin();
        const QString shopId = json::stringOr(session["shop"], "id");

        DatabaseHelper::instance().initializeForShop(shopId);
        OfflineQueueService::instance().initialize();
        // Each body carries its own n, so the twenty entries are distinct writes rather than
        // copies of one.
        for (int i = 0; i < queued; ++i)
            OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"n", i}}, Json::object(), 1, 3);
        // The replay program opens the same store directory, so the test's own connection is
        // closed first.
        DatabaseHelper::instance().closeDatabase();

        // Each launch gets the shared store, backend URL, shop and the given token. The process is
        // parented to the test object, so it is deleted with it. Forwarded channels put the
        // child's output in the test log.
        const auto runApp = [&](const QString &token, int pauseMs) {
            auto *process = new QProcess(this);
            process->setProcessChannelMode(QProcess::ForwardedChannels);
            process->start(REPLAY_PROCESS_PATH, {"--store", store.directory(), "--api-url", backend.baseUrl(),
                                                 "--shop", shopId, "--token", token, "--pause",
                                                 QString::number(pauseMs)});
            return process;
        };

        // A 50 ms pause between requests keeps the first pass slow enough to be killed partway
        // through.
        QProcess *first = runApp(json::stringOr(session, "access"), 50);
        QTRY_VERIFY_WITH_TIMEOUT(backend.requestCount("POST", "/things/") >= 5, 20000);
        first->kill();
        QVERIFY(first->waitForFinished(5000));
        // Fewer than twenty posts shows the kill really interrupted the pass, so the second run
        // has work left to do.
        QVERIFY(backend.requestCount("POST", "/things/") < queued);

        // A crash loses the in-memory tokens: the next start signs in online again.
        const Json again = backend.signedInAdmin();
        QProcess *second = runApp(json::stringOr(again, "access"), 0);
        // Waits up to 30 s for the second run to exit by itself, and the exit code must be 0.
        QTRY_VERIFY_WITH_TIMEOUT(second->state() == QProcess::NotRunning, 30000);
        QCOMPARE(second->exitCode(), 0);

        // Twenty keys and twenty stored items together mean no write was lost and none was applied
        // twice, including any the killed run had sent without recording.
        QCOMPARE(backend.idempotencyKeyCount("/things/"), queued);
        QCOMPARE(backend.collection("/things/").size(), queued);
        // The database is reopened only now, after the second process has exited.
        DatabaseHelper::instance().initializeForShop(shopId);
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(0));
    }
};

TESOKA_TEST(ReplayCrashTest);
#include "ReplayCrashTest.moc"
