// Times one tap on the till's card of a product already in a basket of 200
// lines, once the screen has faded in: the line gains one, the basket is saved
// and flushed, and the screen (card badge, panel line, totals) updates and
// repaints. Goal: every tap within a frame (99th percentile at most 16 ms, the
// worst at most 33 ms). Printed beside it, the natural floor of the save: the
// same saved-basket text written to a plain file, the two taking turns.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_sale_basket_tap
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyGridView.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/CartPanelParts.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/sale/screens/SaleScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int basketLines = 200;
constexpr int measuredTaps = 300;

// A catalogue product with stock for every tap.
Json sampleProduct(int index)
{
    Json product = catalogueProduct(index);
    product["quantity"] = 1000000;
    return product;
}

// Answers the products request with page 1 (20 products) and anything else
// with an empty list.
QByteArray catalogue(const ApiRequest &request)
{
    Json results = Json::array();
    if (request.path.startsWith(QStringLiteral("/products/"))) {
        for (int i = 0; i < 20; ++i)
            results.push_back(sampleProduct(i));
    }
    return QByteArray::fromStdString(Json{{"results", results}}.dump());
}

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    QTemporaryDir dir;
    auto preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    ProviderContainer container;
    useTransport(container, std::make_shared<ReplyTransport>(catalogue));
    container.overrideWith(pos::cartProvider, [&](ProviderContainer &) {
        return std::make_unique<pos::CartNotifier>(QStringLiteral("bench-shop"), preferences);
    });
    pos::CartNotifier &cart = container.read(pos::cartProvider);
    for (int i = 0; i < basketLines; ++i)
        cart.addProduct(ProductModel::fromJson(sampleProduct(i)));

    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *screen = new PremiumDesktopSaleScreen(container, &window);
    layout->addWidget(screen);
    window.resize(1280, 720);
    window.show();
    ProductListNotifier &list = container.read(productListProvider);
    while (list.state().products.isEmpty() || list.state().isLoading)
        QApplication::processEvents();
    QApplication::processEvents();

    // The screen's own fade-in repaints it for its first 300 ms; the taps are
    // timed on the screen as it stays.
    while (screen->graphicsEffect())
        QApplication::processEvents();

    auto *card = qobject_cast<sale_detail::PremiumProductCard *>(screen->grid()->cellAt(0));
    if (!card || card->cartQuantity() != 1 || screen->cartPanel()->tiles().size() != basketLines) {
        std::fprintf(stderr, "the till did not show the basket of %d lines\n", basketLines);
        return 1;
    }

    const QString storageKey = QLatin1String(pos::CartNotifier::storageKey);
    std::vector<double> taps;
    std::vector<double> floors;
    for (int round = 0; round < measuredTaps; ++round) {
        const qint64 before = card->cartQuantity();
        const auto start = SteadyClock::now();
        card->_onTap();
        QApplication::processEvents();
        taps.push_back(Millis(SteadyClock::now() - start).count());
        if (card->cartQuantity() != before + 1) {
            std::fprintf(stderr, "the tap did not add one (%lld -> %lld)\n", static_cast<long long>(before),
                         static_cast<long long>(card->cartQuantity()));
            return 1;
        }

        const QByteArray saved = preferences->value(storageKey).toString().toUtf8();
        const auto floorStart = SteadyClock::now();
        QFile plain(dir.filePath(QStringLiteral("basket.json")));
        if (!plain.open(QIODevice::WriteOnly | QIODevice::Truncate) || plain.write(saved) != saved.size())
            return 1;
        plain.close();
        floors.push_back(Millis(SteadyClock::now() - floorStart).count());
    }

    std::printf("basket of %d lines, saved text %lld bytes\n", basketLines,
                static_cast<long long>(preferences->value(storageKey).toString().toUtf8().size()));
    std::printf("floor (the saved text written to a plain file): median %.3f ms\n", median(floors));
    std::printf("tap on a card in the basket (add one, save, update, repaint): median %.3f ms, %.1fx the floor\n",
                median(taps), median(taps) / median(floors));
    return reportFrameBudget("tap on a card in a basket of 200 lines", taps) ? 0 : 1;
}
