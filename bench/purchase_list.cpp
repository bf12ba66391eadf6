// Fills the shared purchase list with 10,000 purchases (500 pages of 20
// appended through loadMore, as endless scrolling does), then times what one
// more page costs the purchases screen: scrolling to the end asks for the
// page, the list appends it, the cards in view are laid out and the window
// repaints. The floor, taken in the same run, is a plain list view of one
// text row per purchase that already holds 10,000 rows, appending 20 more,
// laid out and repainted. Budget: at most 10x the floor at the 90th
// percentile of 40 appends each (the machine is shared).
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_purchase_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyListView.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/purchases/screens/PurchasesScreen.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int pageSize = 20;
constexpr int heldPurchases = 10000;
constexpr int measuredPages = 40;
constexpr double budgetRatio = 10.0;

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

// The floor: a plain list view of one text row per purchase, holding as many
// as the screen does, appended 20 rows at a time and repainted.
std::vector<double> plainListAppends(int held)
{
    auto *view = new QListView;
    auto *model = new QStringListModel(view);
    view->setModel(model);
    view->setUniformItemSizes(true);
    std::unique_ptr<QWidget> window(windowAround(view));
    int next = 0;
    const auto appendPage = [&] {
        const int at = model->rowCount();
        model->insertRows(at, pageSize);
        for (int i = 0; i < pageSize; ++i)
            model->setData(model->index(at + i), QStringLiteral("INV-%1").arg(next++));
    };
    while (next < held)
        appendPage();
    QApplication::processEvents();
    std::vector<double> steps;
    for (int page = 0; page < measuredPages; ++page) {
        const auto start = SteadyClock::now();
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        appendPage();
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
    }
    return steps;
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
    const std::vector<double> floor = plainListAppends(heldBefore);

    const double p90 = percentile90(steps);
    const double floorP90 = percentile90(floor);
    std::printf("held %d purchases before measuring (filled by scrolling in %.0f ms); rows alive: %lld of %d items\n",
                heldBefore, fillMs, static_cast<long long>(screen->list()->visibleRows().size()),
                screen->list()->itemCount());
    std::printf("purchase list, append a page + lay out + repaint: median %.2f ms, 90th percentile %.2f ms\n",
                median(steps), p90);
    std::printf("plain QListView (floor), same rows: median %.2f ms, 90th percentile %.2f ms\n", median(floor),
                floorP90);
    return reportPercentileRatio(p90 / floorP90, budgetRatio) ? 0 : 1;
}
