// Fills the shared purchase list with 10,000 purchases (500 pages of 20
// appended through loadMore, as endless scrolling does), then times what each
// of 100 more pages costs the purchases screen: scrolling to the end asks for
// the page, the list appends it, the cards in view are laid out and the
// window repaints. Budget: the 99th percentile within one frame (16 ms) and
// the worst within two (33 ms). For comparison it prints a plain list view of
// one text row per purchase, holding as many, given each page at once.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_purchase_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyListView.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/purchases/screens/PurchasesScreen.h"

#include <QApplication>
#include <QScrollBar>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int pageSize = 20;
constexpr int heldPurchases = 10000;
constexpr int measuredPages = 100;

Json samplePurchase(int index)
{
    const std::string n = std::to_string(index);
    static const char *const statuses[] = {"pending", "partial", "paid"};
    return Json{{"id", "p-" + n},
                {"purchase_number", "PO-" + n},
                {"invoice_number", index % 4 ? Json("INV-" + n) : Json(nullptr)},
                {"supplier_id", "s-" + std::to_string(index % 40)},
                {"supplier_name", "Supplier number " + std::to_string(index % 40)},
                {"purchase_date", "2025-03-05"},
                {"subtotal", "150000.00"},
                {"total", "150000.00"},
                {"total_amount", "150000.00"},
                {"paid_amount", index % 3 == 2 ? "150000.00" : index % 3 ? "50000.00" : "0.00"},
                {"balance", index % 3 == 2 ? "0.00" : index % 3 ? "100000.00" : "150000.00"},
                {"payment_status", statuses[index % 3]},
                {"payment_method", "cash"},
                {"delivery_status", "pending"},
                {"is_received", index % 5 == 0},
                {"is_void", index % 17 == 0},
                {"void_reason", nullptr},
                {"notes", nullptr},
                {"created_at", "2025-03-05T08:00:00Z"},
                {"updated_at", "2025-03-05T08:00:00Z"},
                {"items", Json::array({Json{{"id", n + "-1"}, {"product_id", "1"}, {"product_name", "Rice 1kg"},
                                            {"quantity", 40}, {"unit_price", "3750.00"}, {"total_price", "150000.00"},
                                            {"received_quantity", 0}}})}};
}

// Answers each purchase page with the next 20 purchases (numbered on).
QByteArray purchasePages(const ApiRequest &request)
{
    static int next = 0;
    Json results = Json::array();
    if (request.path.startsWith(QStringLiteral("/purchases/"))) {
        for (int i = 0; i < pageSize; ++i)
            results.push_back(samplePurchase(next++));
    }
    return QByteArray::fromStdString(Json{{"results", results}}.dump());
}

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    ProviderContainer container;
    useTransport(container, std::make_shared<ReplyTransport>(purchasePages));
    PurchaseListNotifier &list = container.read(purchaseListProvider);
    auto *screen = new PurchasesScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    while (list.state().purchases.isEmpty())
        QApplication::processEvents();

    QScrollBar *bar = screen->list()->verticalScrollBar();
    const auto held = [&list] { return list.state().purchases.size(); };
    const double fillMs = fillByScrolling(bar, held, heldPurchases);
    const int heldBefore = int(held());
    const std::vector<double> steps = scrollAppendSteps(bar, held, pageSize, measuredPages);
    if (steps.empty())
        return 1;
    const std::vector<double> floor = plainListViewAppends(heldBefore, pageSize, measuredPages, [](int index) {
        return QStringLiteral("INV-%1").arg(index);
    });

    std::printf("held %d purchases before measuring (filled by scrolling in %.0f ms); rows alive: %lld of %d items\n",
                heldBefore, fillMs, static_cast<long long>(screen->list()->visibleRows().size()),
                screen->list()->itemCount());
    std::printf("purchase list, append a page + lay out + repaint: median %.2f ms, 99th percentile %.2f ms\n",
                median(steps), percentile(steps, 0.99));
    std::printf("plain QListView, same rows given at once: median %.2f ms, 99th percentile %.2f ms\n", median(floor),
                percentile(floor, 0.99));
    return reportFrameBudget("purchase list, a page appended at 10,000 purchases", steps) ? 0 : 1;
}
