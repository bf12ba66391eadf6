// The demo backend: the backend double with demo data on 127.0.0.1, so the
// app can be tried without a real backend. Runs until killed.
#include "support/BackendDouble.h"
#include "support/CollectionStore.h"
#include "support/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <algorithm>
#include <string>

namespace {

// Tops the catalogue up with numbered products until it holds `total`, so a
// large shop's inventory can be tried.
void addNumberedProducts(BackendDouble &backend, int total)
{
    CollectionStore &products = backend.collection(QStringLiteral("/products/"));
    for (int number = products.size() + 1; number <= total; ++number) {
        const std::string n = std::to_string(number);
        products.add({{"product_code", "NUM-" + n},
                      {"name", "Numbered product " + n},
                      {"description", nullptr},
                      {"barcode", "700" + std::string(9 - std::min<size_t>(9, n.size()), '0') + n},
                      {"category_id", std::to_string(number % 4 + 1)},
                      {"category_name", nullptr},
                      {"unit_id", "1"},
                      {"unit_symbol", nullptr},
                      {"cost_price", std::to_string(500 + number % 900) + ".00"},
                      {"selling_price", std::to_string(800 + number % 900) + ".00"},
                      {"discount_price", nullptr},
                      {"quantity", number % 60},
                      {"low_stock_alert", 5},
                      {"image_url", nullptr},
                      {"is_active", true},
                      {"is_featured", false},
                      {"notes", nullptr},
                      {"expiry_date", nullptr}});
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tesoka_demo_backend"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Serves a demo shop on 127.0.0.1 for Tesoka POS."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (default 8765)."),
                                        QStringLiteral("port"), QStringLiteral("8765"));
    parser.addOption(portOption);
    const QCommandLineOption productsOption(
        QStringLiteral("products"), QStringLiteral("Numbered products to add until the catalogue holds this many."),
        QStringLiteral("count"), QStringLiteral("0"));
    parser.addOption(productsOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        err << "Invalid port: " << parser.value(portOption) << Qt::endl;
        return 2;
    }

    const int productCount = parser.value(productsOption).toInt(&ok);
    if (!ok || productCount < 0) {
        err << "Invalid product count: " << parser.value(productsOption) << Qt::endl;
        return 2;
    }

    BackendDouble backend;
    const DemoSignIn signIn = seedDemoData(backend);
    addDemoSlashedIds(backend);
    addNumberedProducts(backend, productCount);
    if (!backend.start(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }

    out << "Tesoka demo backend at " << backend.baseUrl() << Qt::endl
        << "Shop username: " << signIn.shopUsername << Qt::endl
        << "Admin:   " << signIn.adminUsername << " / " << signIn.adminPassword << Qt::endl
        << "Cashier: " << signIn.cashierUsername << " / " << signIn.cashierPassword << Qt::endl;
    return app.exec();
}
