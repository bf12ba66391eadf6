// Stands in for the till in the sale kill tests.
//
//   --mode offline: records offline sales of three lines one after another,
//     printing "sale <n>" after each, until it is killed.
//   --mode checkout: checks out the saved basket (filled first when empty
//     and --fill is given) with cash through the checkout and the backend at
//     --api-url; prints the receipt number, empties the basket and exits 0,
//     or prints the error and exits 1.
#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/services/NotificationServiceProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/SecureStorageService.h"
#include "features/sale/providers/SaleProviders.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

#include <cstdio>

namespace {

// One catalog product; the three entries below total 4500 + 2500 + 2000 = 9000, the amount paid
// for each offline sale.
struct Product
{
    const char *id;
    const char *name;
    double price;
};

// The products the kill tests serve at the same prices.
const Product products[] = {{"p1", "Rice 1kg", 4500}, {"p2", "Bar Soap", 2500}, {"p3", "Cola 300ml", 2000}};

// Builds a one-unit sale line, so unit price, subtotal and total all equal the product price, e.g.
// 4500 for p1.
SaleItemModel saleLine(const Product &product)
{
    SaleItemModel line;
    line.productId = QString::fromLatin1(product.id);
    line.productName = QString::fromLatin1(product.name);
    line.quantity = 1;
    line.unitPrice = line.subtotal = line.total = product.price;
    return line;
}

// Builds a catalog product for filling the basket; the product code is the upper-cased id (p1
// becomes P1) and stock is set to 1000.
ProductModel productModel(const Product &product)
{
    ProductModel model;
    model.id = QString::fromLatin1(product.id);
    model.productCode = model.id.toUpper();
    model.name = QString::fromLatin1(product.name);
    model.sellingPrice = product.price;
    model.quantity = 1000;
    return model;
}

// Flushes straight after printing, so a test reading the pipe has each line even if the process is
// killed right after.
void say(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Each sale is awaited before its number is printed, so every "sale n" line follows a finished
// createSale call; the loop has no exit of its own.
QCoro::Task<> recordOfflineSales(SaleService &service)
{
    QList<SaleItemModel> lines;
    for (const Product &product : products)
        lines << saleLine(product);
    for (int n = 1;; ++n) {
        co_await service.createSale(std::nullopt, std::nullopt, std::nullopt, lines, std::nullopt, 9000, 0,
                                    PaymentMethod::cash);
        say(QStringLiteral("sale %1").arg(n));
    }
}

// Pays cash for exactly the basket total and passes the basket's global discount along. On failure
// it prints the checkout's error, or "no sale" when none is set, and leaves the basket as it is.
QCoro::Task<> checkOut(pos::CartNotifier &cart, CurrentSaleNotifier &checkout, int &exitCode)
{
    QList<SaleItemModel> lines;
    for (const pos::CartItem &item : cart.state().items)
        lines << item.toSaleItemModel();
    const double total = cart.state().total();
    checkout.setPaymentMethod(PaymentMethod::cash);
    checkout.setAmountPaid(total);
    const auto sale = co_await checkout.processSale(lines, cart.state().globalDiscountAmount(), total);
    if (!sale) {
        say(checkout.state().errorMessage.value_or(QStringLiteral("no sale")));
        exitCode = 1;
        co_return;
    }
    // The basket is cleared before the receipt number is printed, so once the number appears the
    // basket has already been emptied.
    cart.clearCart();
    say(sale->receiptNumber);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"mode", "offline or checkout", "mode"},
                       {"store", "store folder", "dir"},
                       {"shop", "shop id", "id"},
                       {"api-url", "base address", "url"},
                       {"token", "access token", "token"},
                       {"preferences", "preferences file", "file"},
                       {"fill", "fill an empty basket"}});
    parser.process(app);

    DatabaseHelper::setStorageDirectory(parser.value("store"));
    DatabaseHelper::instance().initializeForShop(parser.value("shop"));
    OfflineQueueService::instance().initialize();
    ApiConfig::setBaseUrl(QUrl(parser.value("api-url")));
    // Any mode other than "offline" runs a checkout; offline mode reports no connection through
    // the fake connectivity, while checkout reports wifi.
    const bool offline = parser.value("mode") == QLatin1String("offline");
    FakeConnectivity connectivity({offline ? QStringLiteral("none") : QStringLiteral("wifi")});
    Connectivity::setInstance(&connectivity);

    auto storage = std::make_shared<FakeStorage>();
    storage->entries.insert("access_token", parser.value("token"));
    // One preferences file is shared by the notification service, the basket and the checkout, so
    // a basket saved in that file by one run is loaded by the next.
    auto preferences = std::make_shared<QSettings>(parser.value("preferences"), QSettings::IniFormat);
    ProviderContainer container;
    container.overrideWith(secureStorageServiceProvider,
                           [storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(storage); });
    container.overrideWith(notificationServiceProvider, [preferences](ProviderContainer &) {
        return std::make_unique<NotificationService>(preferences);
    });
    SaleService &service = container.read(saleServiceProvider);

    if (offline) {
        // The returned task is discarded while the coroutine keeps running on the event loop,
        // which in this mode never exits on its own.
        QTimer::singleShot(0, [&] { recordOfflineSales(service); });
        return app.exec();
    }

    pos::CartNotifier cart(parser.value("shop"), preferences);
    // --fill only adds products when the restored basket is empty, so a basket left by an earlier
    // run is checked out as it stands.
    if (cart.state().items.isEmpty() && parser.isSet("fill")) {
        for (const Product &product : products)
            cart.addProduct(productModel(product));
    }
    CurrentSaleNotifier checkout(service, container, preferences);
    int exitCode = 0;
    // Starting from a zero-delay timer means the checkout runs inside the event loop, so the
    // exit() call at its end stops app.exec().
    QTimer::singleShot(0, [&] {
        [](pos::CartNotifier &cart, CurrentSaleNotifier &checkout, int &exitCode) -> QCoro::Task<> {
            co_await checkOut(cart, checkout, exitCode);
            QCoreApplication::exit(exitCode);
        }(cart, checkout, exitCode);
    });
    return app.exec();
}
