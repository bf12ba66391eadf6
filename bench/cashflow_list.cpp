// A reply of 10,000 cash-book entries read into records by the cash-book
// holder after a tab switch, then the summary band summed and the first
// cards laid out by the list screen, against a floor taken in the same run:
// parsing the same reply text with the JSON library alone. Budget: at most
// 3x the floor.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_cashflow_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "core/widgets/LazyListView.h"
#include "features/cashflow/screens/CashflowListScreen.h"
#include "features/shared/providers/CashflowProviders.h"

#include <QApplication>
#include <QTabBar>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bench;

constexpr int entryCount = 10'000;
constexpr int rounds = 7;
constexpr double budget = 3.0;

const char *const methods[] = {"cash", "bank", "mobile", "cheque", "other"};

// One entry as the backend writes it: the amount as decimal text, a bare
// day, times with microseconds and a zone; every tenth without a category.
Json sampleEntry(int index)
{
    const std::string n = std::to_string(index);
    const bool categorised = index % 10 != 0;
    return Json{{"id", "8c2e1d4f-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
                {"transaction_date", "2025-03-" + std::string(index % 28 < 9 ? "0" : "") + std::to_string(index % 28 + 1)},
                {"type", index % 3 == 0 ? "out" : "in"},
                {"category_id", categorised ? Json("cat-" + std::to_string(index % 6)) : Json(nullptr)},
                {"category_name", categorised ? Json("Category " + std::to_string(index % 6)) : Json(nullptr)},
                {"amount", std::to_string(1000 + index) + ".50"},
                {"payment_method", methods[index % 5]},
                {"reference_number", index % 4 == 0 ? Json("REF-" + n) : Json(nullptr)},
                {"description", index % 2 == 0 ? Json("Entry number " + n + " of the week") : Json(nullptr)},
                {"notes", nullptr},
                {"is_reconciled", index % 5 == 0},
                {"reconciled_date", index % 5 == 0 ? Json("2025-03-28") : Json(nullptr)},
                {"created_by_id", "user-1"},
                {"shop_id", "shop-1"},
                {"created_at", "2025-03-01T08:00:00.123456Z"},
                {"updated_at", "2025-03-02T09:30:15.654321+03:00"}};
}

void waitShown(CashflowNotifier &holder, CashflowListScreen &screen)
{
    while (holder.state().isLoading() || screen.list()->visibleRows().isEmpty())
        QApplication::processEvents(QEventLoop::AllEvents);
}

// From a tab switch to the list shown: the holder asks, the reply is read
// into records, the band sums the rows and the list lays out its first cards.
double tabSwitchMs(CashflowNotifier &holder, CashflowListScreen &screen, int tab)
{
    const auto start = SteadyClock::now();
    screen.tabBar()->setCurrentIndex(tab);
    waitShown(holder, screen);
    const double took = Millis(SteadyClock::now() - start).count();
    if (screen.list()->itemCount() != entryCount)
        std::abort();
    return took;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    styleApp(app);
    const QByteArray text = arrayText(entryCount, sampleEntry);
    // Every list is answered with the entries on the next turn of the event loop, as a network reply arrives.
    const std::unique_ptr<ApiClient> client = clientOver(
        std::make_shared<ReplyTransport>([text](const ApiRequest &) { return text; }, ReplyTransport::Arrival::NextTurn));
    ProviderContainer container;
    container.overrideWith(cashflowServiceProvider,
                           [&client](ProviderContainer &) { return std::make_unique<CashflowService>(*client); });
    CashflowNotifier &holder = container.read(cashflowNotifierProvider);
    CashflowListScreen screen(container);
    screen.resize(1280, 720);
    screen.show();
    waitShown(holder, screen); // warm-up: fonts, icons and styles loaded once
    parseFloorMs(text, entryCount);

    double bestFloor = 1e300;
    double bestSwitch = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bestFloor = std::min(bestFloor, parseFloorMs(text, entryCount));
        bestSwitch = std::min(bestSwitch, tabSwitchMs(holder, screen, (round % 2) + 1));
    }
    const double ratio = bestSwitch / bestFloor;
    std::printf("reply of %d cash-book entries (%lld bytes)\n", entryCount, static_cast<long long>(text.size()));
    std::printf("floor, JSON parse alone:              %8.2f ms (best of %d)\n", bestFloor, rounds);
    std::printf("tab switch: read, summed and shown:   %8.2f ms (best of %d)\n", bestSwitch, rounds);
    return reportBestRatio(ratio, budget) ? 0 : 1;
}
