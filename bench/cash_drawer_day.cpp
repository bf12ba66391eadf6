// Times the cash drawer of a busy day, from its replies to the redrawn
// screen: the three replies are decoded, the three lists are read into the
// day's rows (1,000 sales, 1,000 cash-book entries and 1,000 expenses), the
// screen takes them and the window repaints. The floor, taken in the same
// run, is parsing the three reply texts with the JSON library alone. Budget:
// at most 4x the floor at the 90th percentile of 30 runs each.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_cash_drawer_day
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "features/more/screens/CashDrawerScreen.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

// Each of the three replies carries this many rows, so every run handles 3,000 rows.
constexpr int rowsPerList = 1000;
constexpr int runs = 30;
constexpr double budgetRatio = 4.0;

// Builds a timestamp of the day with microseconds: the hour runs from 8 to 17, the minute is i%60
// and the second is (i*7)%60, so i=13 gives 2025-03-05T11:13:31.123456Z.
std::string time(int i)
{
    char text[32];
    std::snprintf(text, sizeof text, "2025-03-05T%02d:%02d:%02d.123456Z", 8 + i % 10, i % 60, (i * 7) % 60);
    return text;
}

std::string salesReply()
{
    Json results = Json::array();
    for (int i = 0; i < rowsPerList; ++i) {
        const std::string total = std::to_string(1000 + i * 13) + ".00";
        // Each sale has a single item whose total equals the sale's total and paid amount; every
        // third sale, starting at 0 (i%3 == 0), is by card and the rest are cash.
        results.push_back({{"id", "sale-" + std::to_string(i)},
                           {"invoice_number", "INV-" + std::to_string(10000 + i)},
                           {"items", Json::array({{{"product_name", "Water"}, {"quantity", 1}, {"total_price", total}}})},
                           {"total", total},
                           {"payment_method", i % 3 ? "cash" : "card"},
                           {"paid_amount", total},
                           {"payments", Json::array()},
                           {"created_at", time(i)}});
    }
    // Sales come wrapped in an object with count and results, while the cash-book and expense
    // replies below are bare arrays.
    return Json{{"count", rowsPerList}, {"results", results}}.dump();
}

std::string cashflowReply()
{
    Json entries = Json::array();
    // Odd entries are money out with a description, and even ones are money in with a null
    // description.
    for (int i = 0; i < rowsPerList; ++i)
        entries.push_back({{"id", i + 1},
                           {"title", "Entry " + std::to_string(i)},
                           {"description", i % 2 ? Json("Petty cash " + std::to_string(i)) : Json(nullptr)},
                           {"amount", std::to_string(500 + i) + ".00"},
                           {"type", i % 2 ? "out" : "in"},
                           {"payment_method", "cash"},
                           {"transaction_date", time(i)},
                           {"category_id", nullptr}});
    return entries.dump();
}

std::string expensesReply()
{
    Json expenses = Json::array();
    // Every fourth expense, starting with the first, is paid by Mobile Money and the rest in Cash.
    for (int i = 0; i < rowsPerList; ++i)
        expenses.push_back({{"id", std::to_string(i + 1)},
                            {"title", "Expense " + std::to_string(i)},
                            {"amount", std::to_string(200 + i) + ".00"},
                            {"payment_method", i % 4 ? "Cash" : "Mobile Money"},
                            {"incurred_on", "2025-03-05"},
                            {"created_at", time(i)}});
    return expenses.dump();
}

} // namespace

int main(int argc, char **argv)
{
    defaultToOffscreen();
    QApplication app(argc, argv);
    styleApp(app);

    ProviderContainer container;
    // Every request is answered with an empty object: the screen's own first load ends with no rows.
    useTransport(container,
                 std::make_shared<ReplyTransport>([](const ApiRequest &) { return QByteArrayLiteral("{}"); }));
    auto *screen = new CashDrawerScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    // Waits until the screen's own loads have finished, then pumps once more before timing starts.
    while (screen->runningLoads() > 0)
        QApplication::processEvents();
    QApplication::processEvents();

    // The reply texts are built once, outside every timing.
    const std::string sales = salesReply();
    const std::string cashflows = cashflowReply();
    const std::string expenses = expensesReply();

    std::vector<double> steps;
    std::vector<double> floor;
    for (int run = 0; run < runs; ++run) {
        // The timed step parses the same three texts as the floor, then reads them into the day
        // and redraws, so the ratio isolates that extra work.
        const auto start = SteadyClock::now();
        const Json parsedSales = Json::parse(sales);
        const Json parsedCashflows = Json::parse(cashflows);
        const Json parsedExpenses = Json::parse(expenses);
        // CashDrawerDay::read takes the cash-book entries first, then the sales, then the
        // expenses.
        screen->showDay(CashDrawerDay::read(parsedCashflows, parsedSales, parsedExpenses));
        // repaint paints synchronously, and the following processEvents runs any pending events
        // before the clock is read.
        window->repaint();
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());

        const auto floorStart = SteadyClock::now();
        const Json a = Json::parse(sales);
        const Json b = Json::parse(cashflows);
        const Json c = Json::parse(expenses);
        floor.push_back(Millis(SteadyClock::now() - floorStart).count());
        // Any empty parse result ends the run with exit code 1 before the statistics are computed.
        if (a.empty() || b.empty() || c.empty())
            return 1;
    }
    // The rows shown are the day's money-in and money-out entries counted together.
    const qsizetype rows = screen->day().moneyIn.size() + screen->day().moneyOut.size();

    const double p90 = percentile90(steps);
    const double floorP90 = percentile90(floor);
    std::printf("cash drawer of %d sales, %d cash-book entries and %d expenses (%lld rows shown):\n", rowsPerList,
                rowsPerList, rowsPerList, static_cast<long long>(rows));
    std::printf("three replies decoded + rows read + screen redrawn: median %.2f ms, 90th percentile %.2f ms\n",
                median(steps), p90);
    std::printf("the three replies parsed by the JSON library (floor): median %.2f ms, 90th percentile %.2f ms\n",
                median(floor), floorP90);
    // Compares the 90th percentiles, each the 28th smallest of 30 runs; the exit code is 0 when
    // within 4x and 1 otherwise.
    return reportPercentileRatio(p90 / floorP90, budgetRatio) ? 0 : 1;
}
