// The shop's returns, 5,000 of them: (1) the reply read into records by the
// return service against a floor taken in the same run, parsing the same
// text with the JSON library alone (budget 3x); (2) the returns list's first
// paint against its paint with 50 returns (budget 2x: cards are built only
// as they scroll into view).
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_return_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "core/widgets/LazyListView.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "support/Await.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bench;

// The same 5,000-return text is served for every read and for the large paint.
constexpr int returnCount = 5'000;
constexpr int fewReturns = 50;
constexpr int rounds = 7;
// The read budget divides the best read time by the best bare-parse time. The paint budget divides
// the best 5,000-return paint by the best 50-return paint.
constexpr double readBudget = 3.0;
constexpr double paintBudget = 2.0;

// One return as the backend lists it, with two lines.
Json sampleReturn(int index)
{
    // The two lines of a return get ids index*2 and index*2+1, and their totals are "1500.00" and
    // "3000.00". Only every fourth return (index 0, 4, 8, …) carries notes; the rest have null.
    const std::string n = std::to_string(index);
    Json items = Json::array();
    for (int line = 0; line < 2; ++line)
        items.push_back({{"id", index * 2 + line},
                         {"sale_item_id", index * 3 + line},
                         {"product_id", "p-" + std::to_string(line)},
                         {"product_name", "Product " + std::to_string(line)},
                         {"quantity", 1 + line},
                         {"unit_price", "1500.00"},
                         {"total_price", std::to_string(1500 * (1 + line)) + ".00"}});
    return Json{{"id", index + 1},
                {"return_number", "RET-" + n},
                {"sale_id", "s-" + n},
                {"sale_invoice", "INV-" + n},
                {"return_date", "2026-03-10"},
                {"reason", "defective"},
                {"subtotal", "4500.00"},
                {"tax_amount", "0.00"},
                {"total_amount", "4500.00"},
                {"refund_amount", "4500.00"},
                {"refund_method", "cash"},
                {"notes", index % 4 == 0 ? Json("Seal broken") : Json(nullptr)},
                {"shop_id", "shop-1"},
                {"created_at", "2026-03-10T09:30:00.123456Z"},
                {"updated_at", "2026-03-10T09:30:00.123456Z"},
                {"items", items}};
}

// Answers every request with the text on the next turn of the event loop.
std::unique_ptr<ApiClient> makeClient(const QByteArray &text)
{
    // Every request returns the same bytes regardless of path. With NextTurn, a reply is only
    // delivered once the event loop runs again.
    return clientOver(
        std::make_shared<ReplyTransport>([text](const ApiRequest &) { return text; }, ReplyTransport::Arrival::NextTurn));
}

// Only the 5,000-return service belongs here. Any other list size aborts the run, so a wrong read
// cannot pass as a fast one.
double readMs(SaleReturnService &service)
{
    const auto start = SteadyClock::now();
    const auto returns = testing::await(service.getReturns());
    const double took = Millis(SteadyClock::now() - start).count();
    if (returns.size() != returnCount)
        std::abort();
    return took;
}

// From a holder that holds the list to the screen painted once.
double firstPaintMs(SaleReturnService &service, int expected)
{
    ProviderContainer container;
    // The container's provider builds its own SaleReturnService from the given one. This lets each
    // paint start from a fresh container with no earlier state.
    container.overrideWith(saleReturnServiceProvider, [&service](ProviderContainer &) {
        return std::make_unique<SaleReturnService>(service);
    });
    SaleReturnNotifier &holder = container.read(saleReturnNotifierProvider);
    // The list is fetched and read before the clock starts, so the paint time covers only
    // building, showing and grabbing the screen.
    while (holder.value().isLoading())
        QApplication::processEvents(QEventLoop::AllEvents);
    const auto start = SteadyClock::now();
    SaleReturnsScreen screen(container);
    screen.resize(1280, 720);
    screen.show();
    const QPixmap painted = screen.grab();
    const double took = Millis(SteadyClock::now() - start).count();
    // The run aborts when the grab is empty, when the list holds a different count, or when no row
    // is visible. An empty or unfinished screen would otherwise time as fast.
    if (painted.isNull() || screen.list()->itemCount() != expected || screen.list()->visibleRows().isEmpty())
        std::abort();
    return took;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    styleApp(app);
    const QByteArray text = arrayText(returnCount, sampleReturn);
    const std::unique_ptr<ApiClient> client = makeClient(text);
    SaleReturnService service(*client);
    const std::unique_ptr<ApiClient> fewClient = makeClient(arrayText(fewReturns, sampleReturn));
    SaleReturnService fewService(*fewClient);
    // The first 50-return paint is untimed, and so is the read on the next line.
    firstPaintMs(fewService, fewReturns); // warm-up: fonts, icons and styles loaded once
    readMs(service);

    double bestFloor = 1e300;
    double bestRead = 1e300;
    double bestPaint = 1e300;
    double bestFewPaint = 1e300;
    // Each round takes all four measurements in turn, so load changes during the run fall on both
    // sides of each ratio. Only each minimum is kept.
    for (int round = 0; round < rounds; ++round) {
        bestFloor = std::min(bestFloor, parseFloorMs(text, returnCount));
        bestRead = std::min(bestRead, readMs(service));
        bestPaint = std::min(bestPaint, firstPaintMs(service, returnCount));
        bestFewPaint = std::min(bestFewPaint, firstPaintMs(fewService, fewReturns));
    }
    // For example, a 30 ms read against a 12 ms floor gives 2.5, which is within the 3x budget.
    const double readRatio = bestRead / bestFloor;
    // For example, 40 ms for 5,000 returns against 25 ms for 50 gives 1.6, which is within 2x. A
    // list that built a card for every return would grow with the count.
    const double paintRatio = bestPaint / bestFewPaint;
    std::printf("reply of %d returns (%lld bytes)\n", returnCount, static_cast<long long>(text.size()));
    std::printf("floor, JSON parse alone:          %8.2f ms (best of %d)\n", bestFloor, rounds);
    std::printf("read into records:                %8.2f ms (best of %d)\n", bestRead, rounds);
    const bool readWithin = reportBestRatio(readRatio, readBudget);
    std::printf("first paint, %d returns:        %8.2f ms (best of %d)\n", returnCount, bestPaint, rounds);
    std::printf("first paint, %d returns:          %8.2f ms (best of %d)\n", fewReturns, bestFewPaint, rounds);
    const bool paintWithin = reportBestRatio(paintRatio, paintBudget);
    std::printf("return list, read (budget 3x) and first paint (budget 2x): %s\n",
                readWithin && paintWithin ? "within" : "OVER BUDGET");
    // The exit code is 0 only when both ratios are within their budgets.
    return readWithin && paintWithin ? 0 : 1;
}
