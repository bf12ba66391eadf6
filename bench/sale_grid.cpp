// Scrolls the till's product grid for the first time with 10,000 products
// held: 400 wheel steps of 120 px down from the top, each step laid out and
// repainted. Budget per frame: the 99th percentile within 16 ms and the worst
// frame within 33 ms. The list is filled through loadMore before the first
// scroll, and pages are answered at once from text, so the grid's own work
// (new cards, binding, painting) is what gets timed.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_sale_grid
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyGridView.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QApplication>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int targetProducts = 10000;
constexpr int frames = 400;
constexpr int wheelStepPx = 120;

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    QTemporaryDir dir;
    auto preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
    ProviderContainer container;
    useTransport(container, std::make_shared<ReplyTransport>(catalogueProductPages));
    container.overrideWith(pos::cartProvider, [&](ProviderContainer &) {
        return std::make_unique<pos::CartNotifier>(QStringLiteral("bench-shop"), preferences);
    });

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
    while (list.state().products.size() < targetProducts) {
        list.loadMore();
        QApplication::processEvents();
    }
    QApplication::processEvents();

    QScrollBar *bar = screen->grid()->verticalScrollBar();
    if (bar->value() != 0 || bar->maximum() < frames * wheelStepPx) {
        std::fprintf(stderr, "the grid cannot scroll %d px (range %d)\n", frames * wheelStepPx, bar->maximum());
        return 1;
    }
    std::vector<double> times;
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = SteadyClock::now();
        bar->setValue(bar->value() + wheelStepPx);
        QApplication::processEvents();
        times.push_back(Millis(SteadyClock::now() - start).count());
    }
    if (list.state().products.size() != targetProducts) {
        std::fprintf(stderr, "the scroll loaded more pages (%lld products)\n",
                     static_cast<long long>(list.state().products.size()));
        return 1;
    }

    const auto over = std::count_if(times.begin(), times.end(), [](double ms) { return ms > frameBudgetMs; });
    std::printf("held %lld products; grid cells alive: %lld, %d columns\n",
                static_cast<long long>(list.state().products.size()),
                static_cast<long long>(screen->grid()->visibleCells().size()), screen->grid()->columnCount());
    std::printf("first scroll, %d wheel steps of %d px: median %.2f ms, %lld frames over %.0f ms\n", frames,
                wheelStepPx, median(times), static_cast<long long>(over), frameBudgetMs);
    return reportFrameBudget("first scroll of the till's grid", times) ? 0 : 1;
}
