// Times the durable writes of the local store against a bare single-row
// commit (WAL, synchronous FULL) on the same disk, the two taking turns.
//
//   ./build/bench/bench_queue_store
//
// Goals: a durable enqueue at most 1.2x the bare commit, an offline sale (the
// sale, five lines and its queue row in one transaction) at most 1.5x.
// bench_offline_sale times the same sale write the same way.

#include "OfflineSaleSample.h"
#include "PairedTiming.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString directory = QDir(root.path()).filePath(QStringLiteral("store"));
    DatabaseHelper::setStorageDirectory(directory);
    DatabaseHelper &helper = DatabaseHelper::instance();
    OfflineQueueService &queue = OfflineQueueService::instance();

    // The floor: one prepared single-row insert, committed on its own.
    sqlite::Database bare;
    DatabaseHelper::ensureLocalDirectory(directory);
    bare.open(QDir(directory).filePath(QStringLiteral("floor.db")));
    bare.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    sqlite::Statement insert = bare.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)"));
    const auto floorCommit = [&] {
        insert.reset();
        insert.bind(1, QStringLiteral("x")).exec();
    };

    // 10,000 requests across 25 shops in one file, then one replay pass.
    queue.initialize();
    int n = 0;
    const bench::PairedMedians enqueue = bench::interleavedMedians(10000, floorCommit, [&] {
        const int shop = n % 25;
        const int priority = n % 3 == 0 ? 1 : (n % 3 == 1 ? 0 : 100);
        queue.enqueue(QStringLiteral("POST"), QStringLiteral("/expenses/"), Json{{"amount", n}, {"shop", shop}},
                      Json{{"Content-Type", "application/json"}}, priority, 3, std::nullopt,
                      QStringLiteral("shop-%1").arg(shop));
        ++n;
    });
    std::vector<QueuedRequest> pending;
    QElapsedTimer readTimer;
    readTimer.start();
    pending = queue.getPendingRequests();
    const double readMs = double(readTimer.nsecsElapsed()) / 1e6;
    size_t next = 0;
    const bench::PairedMedians processed = bench::interleavedMedians(
        int(pending.size()), floorCommit, [&] { queue.markAsProcessed(pending[next++].id); });

    // One enqueue at the cap: the shop is topped up to 500 rows before each run.
    const QString capShop = QStringLiteral("shop-cap");
    const auto topUp = [&] {
        helper.runInTransaction([&](sqlite::Database &db) {
            const qint64 rows =
                db.scalar(QStringLiteral("SELECT COUNT(*) FROM offline_queue WHERE shop_id = ?"), {capShop})
                    .toLongLong();
            for (qint64 i = rows; i < 500; ++i)
                db.run(QStringLiteral("INSERT INTO offline_queue (method, url, headers, priority, created_at, "
                                      "shop_id) VALUES ('PATCH', '/products/1/', '{}', 0, ?, ?)"),
                       {i, capShop});
        });
    };
    const bench::PairedMedians atCap = bench::interleavedMedians(
        200, floorCommit,
        [&] {
            queue.enqueue(QStringLiteral("PATCH"), QStringLiteral("/products/1/"), Json{{"quantity", 3}},
                          Json::object(), 0, 3, std::nullopt, capShop);
        },
        topUp);

    // One offline sale: the sale, five lines and its queue row in one transaction.
    helper.initializeForShop(QStringLiteral("shop-1"));
    int saleNo = 0;
    const bench::PairedMedians sale = bench::interleavedMedians(
        2000, floorCommit, [&] { bench::writeOfflineSale(++saleNo, QStringLiteral("shop-1")); });

    std::printf("Local store on %s\n", qPrintable(directory));
    std::printf("enqueue at the cap, evicting 10 rows: median %.1f us, floor %.1f us\n",
                atCap.workUs, atCap.floorUs);
    std::printf("markAsProcessed per request: median %.1f us, floor %.1f us\n", processed.workUs,
                processed.floorUs);
    std::printf("getPendingRequests (priority order): %.1f ms for %zu requests\n", readMs, pending.size());
    const bool enqueueMet = bench::reportPairedRatio("durable enqueue (10,000 over 25 shops)", enqueue, 1.2);
    const bool saleMet = bench::reportPairedRatio("offline sale (sale, 5 lines, queue row)", sale, 1.5);
    std::printf("queue store: %s\n", enqueueMet && saleMet ? "met" : "NOT MET");
    helper.closeDatabase();
    return 0;
}
