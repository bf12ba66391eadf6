// A reply of 10,000 expenses read into records by the expense list holder
// and shown by the expense list screen (cards built only for the rows in
// view), against a floor taken in the same run: parsing the same reply text
// with the JSON library alone. Budget: at most 3x the floor.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_expense_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "core/widgets/LazyListView.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "features/expenses/screens/ExpenseListScreen.h"

#include <QApplication>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace bench;

constexpr int expenseCount = 10'000;
constexpr int rounds = 7;
constexpr double budget = 3.0;

const char *const methods[] = {"Cash", "Card", "Mobile Money", "Bank Transfer", "Cheque"};

// One expense as the backend writes it: the amount as decimal text, times
// with microseconds and a zone.
Json sampleExpense(int index)
{
    const std::string n = std::to_string(index);
    return Json{{"id", "6b1d0c3e-0000-4000-8000-" + std::string(12 - n.size(), '0') + n},
                {"title", "Expense number " + n},
                {"description", index % 3 == 0 ? Json("Paid to the supplier of line " + n) : Json(nullptr)},
                {"amount", std::to_string(1000 + index) + ".50"},
                {"incurred_on", "2025-03-" + std::string(index % 28 < 9 ? "0" : "") + std::to_string(index % 28 + 1)},
                {"payment_method", methods[index % 5]},
                {"receipt_number", nullptr},
                {"is_paid", index % 2 == 0},
                {"payment_date", index % 2 == 0 ? Json("2025-03-28") : Json(nullptr)},
                {"notes", nullptr},
                {"created_at", "2025-03-01T08:00:00.123456Z"},
                {"updated_at", "2025-03-02T09:30:15.654321+03:00"},
                {"category_id", "cat-" + std::to_string(index % 6)},
                {"created_by_id", "user-1"},
                {"category_name", "Category " + std::to_string(index % 6)},
                {"created_by_name", "admin"}};
}

// From the request to the list shown: the holder asks, the screen opens (its
// own first load is dropped while the holder's runs), the reply is read into
// records and the screen lays out its first cards.
double listShownMs(ApiClient &client)
{
    ProviderContainer container;
    container.overrideWith(expenseServiceProvider, [&client](ProviderContainer &) {
        return std::make_unique<ExpenseService>(client);
    });
    const auto start = SteadyClock::now();
    ExpenseListNotifier &list = container.read(expenseListProvider);
    ExpenseListScreen screen(container);
    screen.resize(1280, 720);
    screen.show();
    while (list.state().isLoading || screen.list()->visibleRows().isEmpty())
        QApplication::processEvents(QEventLoop::AllEvents);
    const double took = Millis(SteadyClock::now() - start).count();
    if (screen.list()->itemCount() != expenseCount || screen.list()->visibleRows().isEmpty())
        std::abort();
    return took;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    styleApp(app);
    const QByteArray text = arrayText(expenseCount, sampleExpense);
    // Answered on the next turn of the event loop, as a network reply arrives:
    // the expenses for "/expenses/", no categories otherwise.
    const std::unique_ptr<ApiClient> client = clientOver(std::make_shared<ReplyTransport>(
        [text](const ApiRequest &request) {
            return request.path == QLatin1String("/expenses/") ? text : QByteArray("[]");
        },
        ReplyTransport::Arrival::NextTurn));
    listShownMs(*client); // warm-up: fonts, icons and styles loaded once
    parseFloorMs(text, expenseCount);

    double bestFloor = 1e300;
    double bestList = 1e300;
    for (int round = 0; round < rounds; ++round) {
        bestFloor = std::min(bestFloor, parseFloorMs(text, expenseCount));
        bestList = std::min(bestList, listShownMs(*client));
    }
    const double ratio = bestList / bestFloor;
    std::printf("reply of %d expenses (%lld bytes)\n", expenseCount, static_cast<long long>(text.size()));
    std::printf("floor, JSON parse alone:         %8.2f ms (best of %d)\n", bestFloor, rounds);
    std::printf("read into records and shown:     %8.2f ms (best of %d)\n", bestList, rounds);
    return reportBestRatio(ratio, budget) ? 0 : 1;
}
