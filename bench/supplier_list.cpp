// Times what a search costs the supplier book holding 10,000 suppliers: the
// reply of 10,000 suppliers replaces the shared list and the screen shows the
// new list, laying out and repainting its cards. The verdict is on the frame
// the screen spends from the replaced list to the repainted window: the 99th
// percentile of 100 searches within one frame (16 ms) and the worst within
// two (33 ms). The whole search (request and reply read included) and a plain
// list view replacing as many one-line rows are printed beside it.
//
//   QT_QPA_PLATFORM=offscreen ./build/bench/bench_supplier_list
#include "BenchSupport.h"
#include "ReplyTransport.h"
#include "core/state/ProviderContainer.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "features/suppliers/screens/SuppliersScreen.h"

#include <QApplication>
#include <QCoroTask>
#include <QListView>
#include <QStringListModel>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace bench;

constexpr int heldSuppliers = 10000;
constexpr int measuredSearches = 100;

Json sampleSupplier(int index)
{
    const std::string n = std::to_string(index);
    return Json{{"id", "s-" + n},
                {"name", "Supplier number " + n},
                {"company", index % 3 ? Json("Company " + n) : Json(nullptr)},
                {"phone", index % 7 ? Json("+25670" + std::string(7 - std::min<size_t>(7, n.size()), '0') + n) : Json("")},
                {"email", index % 2 ? Json("supplier" + n + "@example.com") : Json(nullptr)},
                {"address", index % 4 ? Json("Plot " + n + ", Industrial Area, Kampala") : Json(nullptr)},
                {"notes", nullptr},
                {"description", nullptr},
                {"is_active", index % 11 != 0},
                {"balance", index % 5 ? "0.00" : std::to_string(index * 113 % 900000) + ".00"},
                {"shop_id", "shop-1"},
                {"created_at", "2025-01-02T08:00:00Z"},
                {"updated_at", "2025-02-03T09:30:15Z"}};
}

// Answers every supplier list with the same 10,000 suppliers (the with-balance
// list with none).
ReplyTransport::Answer supplierLists()
{
    Json suppliers = Json::array();
    for (int i = 0; i < heldSuppliers; ++i)
        suppliers.push_back(sampleSupplier(i));
    const QByteArray body = QByteArray::fromStdString(Json{{"results", suppliers}}.dump());
    return [body](const ApiRequest &request) {
        return request.path.contains(QStringLiteral("with_balance")) ? QByteArray("[]") : body;
    };
}

// For comparison: a plain list view whose 10,000 one-line rows are replaced.
std::vector<double> plainListReplacements()
{
    auto *view = new QListView;
    auto *model = new QStringListModel(view);
    view->setModel(model);
    std::unique_ptr<QWidget> window(windowAround(view));
    std::vector<double> steps;
    for (int search = 0; search < measuredSearches; ++search) {
        QStringList rows;
        rows.reserve(heldSuppliers);
        const auto start = SteadyClock::now();
        for (int i = 0; i < heldSuppliers; ++i)
            rows << QStringLiteral("Supplier number %1").arg(i + search);
        model->setStringList(rows);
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
    useTransport(container, std::make_shared<ReplyTransport>(supplierLists()));
    SupplierListNotifier &list = container.read(supplierListProvider);
    // Connected before the screen is, so it runs first on each change.
    SteadyClock::time_point replaced;
    QObject::connect(&list, &ProviderHolder::changed, [&list, &replaced] {
        if (list.state().hasValue())
            replaced = SteadyClock::now();
    });
    auto *screen = new SuppliersScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    while (!list.state().hasValue())
        QApplication::processEvents();

    // Each search: the request, the reply read into 10,000 suppliers, the list
    // replaced and the cards in view laid out and repainted.
    std::vector<double> searches;
    std::vector<double> frames;
    for (int search = 0; search < measuredSearches; ++search) {
        const auto start = SteadyClock::now();
        QCoro::waitFor(list.loadSuppliers({.search = QStringLiteral("Supplier")}));
        QApplication::processEvents();
        const auto shown = SteadyClock::now();
        searches.push_back(Millis(shown - start).count());
        frames.push_back(Millis(shown - replaced).count());
        if (!list.state().hasValue() || list.state().value().size() != heldSuppliers) {
            std::fprintf(stderr, "the search did not replace the list with %d suppliers\n", heldSuppliers);
            return 1;
        }
    }
    const std::vector<double> floor = plainListReplacements();

    std::printf("supplier book, a search replacing %d suppliers (request, read, show): median %.2f ms, "
                "99th percentile %.2f ms\n",
                heldSuppliers, median(searches), percentile(searches, 0.99));
    std::printf("supplier book, the list replaced to the window repainted: median %.2f ms\n", median(frames));
    std::printf("plain QListView, %d rows replaced: median %.2f ms, 99th percentile %.2f ms\n", heldSuppliers,
                median(floor), percentile(floor, 0.99));
    return reportFrameBudget("supplier book, showing a replaced list of 10,000 suppliers", frames) ? 0 : 1;
}
