// Times an offline sale of five lines: its write of the sale, its lines and its
// queue row (one transaction) against a bare single-row commit (WAL,
// synchronous FULL) on the same disk, the two taking turns, and the whole
// SaleService::createSale call (stored sign-in reads, body, write).
//
//   ./build/bench/bench_offline_sale
//
// Goal: the write at most 1.5x the bare commit. bench_queue_store times the
// same write the same way.

#include "OfflineSaleSample.h"
#include "PairedTiming.h"

#include "core/database/DatabaseHelper.h"
#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/SecureStorageService.h"
#include "features/sale/services/SaleService.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QList<SaleItemModel> fiveLines()
{
    QList<SaleItemModel> lines;
    for (int i = 0; i < 5; ++i) {
        SaleItemModel line;
        line.productId = QStringLiteral("p%1").arg(i + 1);
        line.productName = QStringLiteral("Sugar 1kg");
        line.productSku = QStringLiteral("SUG-%1").arg(i + 1);
        line.quantity = 2;
        line.unitPrice = 5000.0;
        line.subtotal = line.total = 10000.0;
        lines << line;
    }
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir root;
    const QString directory = QDir(root.path()).filePath(QStringLiteral("store"));
    DatabaseHelper::setStorageDirectory(directory);
    DatabaseHelper &helper = DatabaseHelper::instance();
    helper.initializeForShop(QStringLiteral("shop-1"));
    OfflineQueueService::instance().initialize();

    sqlite::Database bare;
    bare.open(QDir(directory).filePath(QStringLiteral("floor.db")));
    bare.execute(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)"));
    sqlite::Statement insert = bare.prepare(QStringLiteral("INSERT INTO t (v) VALUES (?)"));
    const auto floorCommit = [&] {
        insert.reset();
        insert.bind(1, QStringLiteral("x")).exec();
    };

    // A signed-in till without a connection.
    ScopedFakeConnectivity offline({QStringLiteral("none")});
    BackendDouble backend; // only for its shop and user records; never started
    const Json session = backend.signedInAdmin();
    ProviderContainer container;
    auto storage = std::make_shared<FakeStorage>();
    container.overrideWith(secureStorageServiceProvider,
                           [storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(storage); });
    SecureStorageService &secure = container.read(secureStorageServiceProvider);
    testing::await(secure.saveUserData(UserModel::fromJson(session["user"])));
    testing::await(secure.saveShopData(ShopModel::fromJson(session["shop"])));
    SaleService service(container.read(apiClientProvider), secure);
    const QList<SaleItemModel> lines = fiveLines();

    // The write alone, with the values createSale stores, once both write-ahead
    // logs have wrapped: a log still growing makes each commit dearer.
    int n = 0;
    for (int warm = 0; warm < 3000; ++warm) {
        floorCommit();
        bench::writeOfflineSale(++n, QStringLiteral("shop-1"));
    }
    const bench::PairedMedians write =
        bench::interleavedMedians(2000, floorCommit, [&] { bench::writeOfflineSale(++n, QStringLiteral("shop-1")); });

    const bench::PairedMedians call = bench::interleavedMedians(500, floorCommit, [&] {
        testing::await(service.createSale(std::nullopt, QStringLiteral("Walk-in"), std::nullopt, lines,
                                          std::nullopt, 50000, 0, PaymentMethod::cash));
    });

    std::printf("Local store on %s\n", qPrintable(directory));
    std::printf("createSale offline, whole call: median %.1f us, floor %.1f us\n", call.workUs, call.floorUs);
    bench::reportPairedRatio("offline sale (sale, 5 lines, queue row)", write, 1.5);
    helper.closeDatabase();
    return 0;
}
