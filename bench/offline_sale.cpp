// Times an offline sale of five lines through SaleService::createSale: its
// write of the sale, its lines and its queue row (one transaction) against a
// bare single-row commit (WAL, synchronous FULL) measured in the same run,
// and the whole call (stored sign-in reads, body, write).
//
//   ./build/bench/bench_offline_sale

#include "core/database/DatabaseHelper.h"
#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/SecureStorageService.h"
#include "features/sale/services/OfflineSaleWriter.h"
#include "features/sale/services/SaleService.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

struct Paired
{
    double medianUs = 0;
    double floorUs = 0;
};

// Every sample is paired with a floor sample taken just before it: the
// disk's speed drifts during a run.
Paired measure(int runs, const std::function<void()> &floorWork, const std::function<void()> &work)
{
    std::vector<double> samples;
    std::vector<double> floors;
    QElapsedTimer timer;
    for (int i = 0; i < runs; ++i) {
        timer.start();
        floorWork();
        floors.push_back(double(timer.nsecsElapsed()) / 1000.0);
        timer.start();
        work();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return {median(samples), median(floors)};
}

void print(const char *name, const Paired &paired, double target = 0)
{
    const double ratio = paired.medianUs / paired.floorUs;
    std::printf("%-40s median %8.1f us  floor %6.1f us  ratio %5.2fx", name, paired.medianUs, paired.floorUs, ratio);
    if (target > 0)
        std::printf("  (target <= %.0fx: %s)", target, ratio <= target ? "met" : "MISSED");
    std::printf("\n");
}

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

    // The write alone, with the values createSale stores.
    int n = 0;
    const Json body = [&] {
        Json items = Json::array();
        for (const SaleItemModel &line : lines)
            items.push_back({{"product_id", line.productId.toStdString()}, {"product_name", "Sugar 1kg"},
                             {"product_sku", line.productSku->toStdString()}, {"quantity", 2}, {"unit_price", 5000.0},
                             {"discount", 0.0}, {"discount_amount", 0.0}, {"subtotal", 10000.0}});
        return Json{{"items", items}, {"subtotal", 50000.0}, {"total_discount", 0.0}, {"total", 50000.0},
                    {"sale_date", "2024-03-10"}, {"payment_method", "CASH"}, {"amount_paid", 50000.0},
                    {"client_request_id", "bench"}, {"confirm_reprice", false}, {"change", 0.0}};
    }();
    const Paired write = measure(500, floorCommit, [&] {
        DatabaseHelper::OfflineSale sale;
        sale.id = QStringLiteral("local-%1").arg(++n);
        sale.saleNumber = QStringLiteral("OFFLINE-%1").arg(n);
        sale.totalAmount = sale.amountPaid = 50000;
        sale.paymentMethod = QStringLiteral("CASH");
        sale.paymentStatus = QStringLiteral("paid");
        sale.saleDate = QStringLiteral("2024-03-10");
        sale.cashierName = QStringLiteral("admin");
        sale.shopName = QStringLiteral("test-shop");
        OfflineSaleWriter::write(sale, body, QStringLiteral("shop-1"));
    });

    const Paired call = measure(500, floorCommit, [&] {
        testing::await(service.createSale(std::nullopt, QStringLiteral("Walk-in"), std::nullopt, lines,
                                          std::nullopt, 50000, 0, PaymentMethod::cash));
    });

    std::printf("Local store on %s\n", qPrintable(directory));
    print("offline sale write (sale, 5 lines, queue)", write, 3);
    print("createSale offline, whole call", call);
    helper.closeDatabase();
    return 0;
}
