// The demo backend: the backend double with demo data on 127.0.0.1, so the
// app can be tried without a real backend. Runs until killed.
#include "support/BackendDouble.h"
#include "support/DemoData.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <string>

namespace {

// Numbered products after the demo's own, up to count in all, to try the
// product lists with a large catalogue.
void fillCatalogue(BackendDouble &backend, int count)
{
    // The products collection is read after seedDemoData, so the count starts from the demo's own
    // products.
    CollectionStore &products = backend.collection(QStringLiteral("/products/"));
    // Numbering continues after the existing products. With 20 products and count 1000, items 21
    // to 1000 are added; a count of 20 or less, or 0 when the option is unset, adds nothing.
    for (int i = products.size() + 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        // For i = 42, the barcode is "700" followed by 42 zero-padded to nine digits
        // ("700000000042"), the category is 1 + 42 % 4 = 3, the cost is "542.00", the selling
        // price is "842.00" and the quantity is 42. Numbers of more than nine digits get no
        // padding.
        products.add({{"product_code", "ITEM-" + n},
                      {"name", "Catalogue item " + n},
                      {"description", nullptr},
                      {"barcode", "700" + std::string(n.size() < 9 ? 9 - n.size() : 0, '0') + n},
                      {"category_id", std::to_string(1 + i % 4)},
                      {"category_name", nullptr},
                      {"unit_id", "1"},
                      {"unit_symbol", nullptr},
                      {"cost_price", std::to_string(500 + i % 900) + ".00"},
                      {"selling_price", std::to_string(800 + i % 1200) + ".00"},
                      {"discount_price", nullptr},
                      {"quantity", i % 60},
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
        QStringLiteral("products"), QStringLiteral("Fill the catalogue up to this many products (default: the demo's own)."),
        QStringLiteral("count"));
    parser.addOption(productsOption);
    parser.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);
    bool ok = false;
    // toUInt fails on non-numeric text. Port 0 and anything above 65535 are rejected too, so the
    // quint16 cast below never truncates.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) {
        err << "Invalid port: " << parser.value(portOption) << Qt::endl;
        // Exit code 2 marks a bad argument, and 1 below marks a port that could not be bound.
        return 2;
    }

    // ok is reused here and only checked when the option was given. An unset option gives 0, which
    // leaves the catalogue as seeded.
    const int productCount = parser.isSet(productsOption) ? parser.value(productsOption).toInt(&ok) : 0;
    if (parser.isSet(productsOption) && (!ok || productCount < 0)) {
        err << "Invalid product count: " << parser.value(productsOption) << Qt::endl;
        return 2;
    }

    BackendDouble backend;
    // The seed must come first: fillCatalogue counts and extends the products it creates.
    const DemoSignIn signIn = seedDemoData(backend);
    fillCatalogue(backend, productCount);
    if (!backend.start(quint16(port))) {
        err << "Cannot listen on 127.0.0.1:" << port << Qt::endl;
        return 1;
    }

    // Prints the base URL and the demo sign-in details so the app can be pointed at this backend.
    out << "Tesoka demo backend at " << backend.baseUrl() << Qt::endl
        << "Shop username: " << signIn.shopUsername << Qt::endl
        << "Admin:   " << signIn.adminUsername << " / " << signIn.adminPassword << Qt::endl
        << "Cashier: " << signIn.cashierUsername << " / " << signIn.cashierPassword << Qt::endl;
    // Nothing here calls quit, so the event loop serves requests until the process is killed.
    return app.exec();
}
