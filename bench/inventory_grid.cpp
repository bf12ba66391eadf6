// Fills the inventory browser's shared list with 10,000 products (500 pages
// appended through loadMore, as endless scrolling does), then times what each
// of 100 more pages costs the screen: scrolling to the end asks for the page,
// the list appends it, the grid lays out and the window repaints. Pages are
// answered at once from text, so the screen's own work is what gets timed.
// Budget: the 99th percentile within one frame (16 ms) and the worst within
// two (33 ms).
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_inventory_grid
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/LazyGridView.h"
#include "features/inventory/screens/PremiumDesktopInventoryScreen.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QApplication>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int targetProducts = 10000;
constexpr int measuredPages = 100;

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    ProviderContainer container;
    useTransport(container, std::make_shared<ReplyTransport>(catalogueProductPages));
    ProductListNotifier &list = container.read(productListProvider);

    QWidget window;
    AppTheme::applyTo(window);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *screen = new PremiumDesktopInventoryScreen(container, &window);
    layout->addWidget(screen);
    window.resize(1280, 720);
    window.show();
    while (list.state().products.isEmpty())
        QApplication::processEvents();

    QScrollBar *bar = screen->grid()->verticalScrollBar();
    const auto fillStart = SteadyClock::now();
    while (list.state().products.size() < targetProducts) {
        list.loadMore();
        QApplication::processEvents();
    }
    const double fillMs = Millis(SteadyClock::now() - fillStart).count();

    // Each measured step is what a user's scroll to the end costs: the
    // screen asks for the next page, appends it, lays out and repaints.
    std::vector<double> steps;
    std::vector<double> layouts;
    for (int page = 0; page < measuredPages; ++page) {
        const qsizetype before = list.state().products.size();
        const auto start = SteadyClock::now();
        bar->setValue(bar->maximum());
        const auto laidOut = SteadyClock::now();
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
        layouts.push_back(Millis(laidOut - start).count());
        if (list.state().products.size() != before + 20) {
            std::fprintf(stderr, "scrolling to the end did not append a page (%lld -> %lld)\n",
                         static_cast<long long>(before), static_cast<long long>(list.state().products.size()));
            return 1;
        }
    }
    std::printf("held %lld products (filled in %.0f ms); grid cells alive: %lld of %d items\n",
                static_cast<long long>(list.state().products.size()), fillMs,
                static_cast<long long>(screen->grid()->visibleCells().size()), screen->grid()->itemCount());
    std::printf("append a page + lay out (no paint): median %.2f ms, 99th percentile %.2f ms\n", median(layouts),
                percentile(layouts, 0.99));
    std::printf("append a page + lay out + repaint: median %.2f ms\n", median(steps));
    return reportFrameBudget("inventory grid, a page appended at 10,000 products", steps) ? 0 : 1;
}
