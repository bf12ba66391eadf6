// Fills the customer book's shared list with 10,000 customers (200 pages of
// 50 appended through loadMore, as endless scrolling does), then times what
// each of 100 more pages costs the screen: scrolling to the end asks for the
// page, the list appends it, the cards in view are laid out and the window
// repaints. Budget: the 99th percentile within one frame (16 ms) and the
// worst within two (33 ms). For comparison it prints a plain model-backed
// QListView of one text row per customer, holding as many, given each page's
// rows at once.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_customer_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyListView.h"
#include "features/customers/screens/CustomersScreen.h"
#include "features/shared/providers/CustomerProviders.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int pageSize = 50;
constexpr int heldCustomers = 10000;
constexpr int measuredPages = 100;

Json sampleCustomer(int index)
{
    const std::string n = std::to_string(index);
    const bool hasLimit = index % 3 == 0;
    return Json{{"id", "c-" + n},
                {"name", "Customer number " + n},
                {"email", index % 2 ? Json("customer" + n + "@example.com") : Json(nullptr)},
                {"phone", "07" + std::string(8 - std::min<size_t>(8, n.size()), '0') + n},
                {"address", nullptr},
                {"company_name", index % 5 == 0 ? Json("Company " + n) : Json(nullptr)},
                {"tax_number", nullptr},
                {"credit_limit", hasLimit ? "500000.00" : "0.00"},
                {"current_credit", hasLimit ? std::to_string(index * 37 % 600000) + ".00" : "0.00"},
                {"discount_percentage", index % 4 == 0 ? "7.50" : "0.00"},
                {"is_active", index % 11 != 0},
                {"notes", nullptr},
                {"shop_id", "shop-1"},
                {"created_at", "2025-01-02T08:00:00.123456Z"},
                {"updated_at", "2025-02-03T09:30:15.654321+03:00"},
                {"created_by_id", nullptr}};
}

// Answers each customer page with the next 50 customers (numbered on), the
// credit list with nobody, and anything else with an empty page.
QByteArray customerPages(const ApiRequest &request)
{
    static int next = 0;
    Json results = Json::array();
    const bool creditList = std::any_of(request.query.begin(), request.query.end(), [](const auto &item) {
        return item.first == QLatin1String("current_credit__gt");
    });
    if (request.path.startsWith(QStringLiteral("/customers/")) && !creditList) {
        for (int i = 0; i < pageSize; ++i)
            results.push_back(sampleCustomer(next++));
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
    useTransport(container, std::make_shared<ReplyTransport>(customerPages));
    CustomerListNotifier &list = container.read(customerListProvider);
    auto *screen = new CustomersScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    while (list.state().customers.isEmpty())
        QApplication::processEvents();

    QScrollBar *bar = screen->list()->verticalScrollBar();
    const auto held = [&list] { return list.state().customers.size(); };
    const double fillMs = fillByScrolling(bar, held, heldCustomers);
    const int heldBefore = int(held());
    const std::vector<double> steps = scrollAppendSteps(bar, held, pageSize, measuredPages);
    if (steps.empty())
        return 1;
    const std::vector<double> floor = plainListViewAppends(heldBefore, pageSize, measuredPages, [](int index) {
        return QStringLiteral("Customer number %1").arg(index);
    });

    std::printf("held %d customers before measuring (filled by scrolling in %.0f ms); rows alive: %lld of %d items\n",
                heldBefore, fillMs, static_cast<long long>(screen->list()->visibleRows().size()),
                screen->list()->itemCount());
    std::printf("customer list, append a page + lay out + repaint: median %.2f ms, 99th percentile %.2f ms\n",
                median(steps), percentile(steps, 0.99));
    std::printf("plain QListView, same rows given at once: median %.2f ms, 99th percentile %.2f ms\n", median(floor),
                percentile(floor, 0.99));
    return reportFrameBudget("customer list, a page appended at 10,000 customers", steps) ? 0 : 1;
}
