// Times the durable writes of the local store against a bare single-row
// commit (WAL, synchronous FULL) measured in the same run on the same disk.
//
//   ./build/bench/bench_queue_store

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

struct Figure
{
    double medianUs = 0;
    double meanUs = 0;
};

Figure summarise(std::vector<double> samples)
{
    double total = 0;
    for (double sample : samples)
        total += sample;
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], total / double(samples.size())};
}

// The disk's speed drifts during a run, so every sample of a figure is paired
// with a floor sample taken just before it and the ratio uses those.
struct Paired
{
    Figure figure;
    Figure floor;
};

Paired measure(int runs, const std::function<void()> &floorWork, const std::function<void()> &prepare,
               const std::function<void()> &work)
{
    std::vector<double> samples;
    std::vector<double> floorSamples;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        floorWork();
        floorSamples.push_back(double(timer.nsecsElapsed()) / 1000.0);
        if (prepare)
            prepare();
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return {summarise(samples), summarise(floorSamples)};
}

void print(const char *name, const Paired &paired, double target = 0)
{
    const double ratio = paired.figure.medianUs / paired.floor.medianUs;
    std::printf("%-42s median %8.1f us  mean %8.1f us  floor %6.1f us  ratio %5.2fx", name, paired.figure.medianUs,
                paired.figure.meanUs, paired.floor.medianUs, ratio);
    if (target > 0)
        std::printf("  (target <= %.0fx: %s)", target, ratio <= target ? "met" : "MISSED");
    std::printf("\n");
}

Json saleBody(int n)
{
    Json items = Json::array();
    for (int i = 0; i < 5; ++i)
        items.push_back({{"product_id", 40 + i}, {"quantity", 2}, {"unit_price", 5000.0}, {"discount", 0.0}});
    return {{"client_request_id", "c-" + std::to_string(n)}, {"items", items}, {"payment_method", "CASH"},
            {"amount_paid", 50000.0}};
}

} // namespace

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
    const Paired floor = measure(1000, floorCommit, {}, floorCommit);

    // 10,000 requests across 25 shops in one file, then one replay pass.
    queue.initialize();
    int n = 0;
    const Paired enqueue = measure(10000, floorCommit, {}, [&] {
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
    const Paired processed =
        measure(int(pending.size()), floorCommit, {}, [&] { queue.markAsProcessed(pending[next++].id); });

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
    const Paired atCap = measure(200, floorCommit, topUp, [&] {
        queue.enqueue(QStringLiteral("PATCH"), QStringLiteral("/products/1/"), Json{{"quantity", 3}}, Json::object(),
                      0, 3, std::nullopt, capShop);
    });

    // One offline sale: the sale, five lines and its queue row in one transaction.
    helper.initializeForShop(QStringLiteral("shop-1"));
    int saleNo = 0;
    const Paired sale = measure(500, floorCommit, {}, [&] {
        const QString id = QStringLiteral("local-%1").arg(++saleNo);
        helper.runInTransaction([&](sqlite::Database &) {
            DatabaseHelper::OfflineSale values;
            values.id = id;
            values.saleNumber = QStringLiteral("OFFLINE-%1").arg(saleNo);
            values.totalAmount = 50000;
            values.amountPaid = 50000;
            values.paymentMethod = QStringLiteral("CASH");
            values.paymentStatus = QStringLiteral("paid");
            values.saleDate = QStringLiteral("2024-03-10");
            helper.insertOfflineSale(values);
            for (int i = 0; i < 5; ++i)
                helper.insertSaleItem({{QStringLiteral("id"), id + QStringLiteral("_item_") + QString::number(i)},
                                       {QStringLiteral("sale_id"), id},
                                       {QStringLiteral("product_id"), QString::number(40 + i)},
                                       {QStringLiteral("product_name"), QStringLiteral("Sugar 1kg")},
                                       {QStringLiteral("quantity"), 2},
                                       {QStringLiteral("unit_price"), 5000.0},
                                       {QStringLiteral("discount"), 0.0},
                                       {QStringLiteral("total"), 10000.0},
                                       {QStringLiteral("synced"), 0}});
            queue.enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"), saleBody(saleNo),
                          Json{{"X-Local-Sale-ID", id.toStdString()}}, 100, 10);
        });
    });

    std::printf("Local store on %s\n", qPrintable(directory));
    print("floor: bare single-row commit", floor);
    print("enqueue (10,000 over 25 shops, 400 each)", enqueue, 2);
    print("enqueue at the cap, evicting 10 rows", atCap);
    print("offline sale + 5 lines + queue row", sale, 3);
    print("markAsProcessed (per request)", processed);
    std::printf("%-42s total  %8.1f ms for %zu requests (%.1f us each)\n", "getPendingRequests (priority order)",
                readMs, pending.size(), readMs * 1000.0 / double(pending.size()));
    helper.closeDatabase();
    return 0;
}
