// Times what a search costs the supplier book holding 2,000 suppliers: the
// reply of 2,000 suppliers replaces the shared list and the screen lays out
// and repaints its cards. The floor, taken in the same run, is a plain list
// view replacing its 2,000 one-line rows and repainting. Budget: at most 10x
// the floor at the 90th percentile of 40 searches each (the machine is shared).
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

constexpr int heldSuppliers = 2000;
constexpr int measuredSearches = 40;
constexpr double budgetRatio = 10.0;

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

// Answers every supplier list with the same 2,000 suppliers (the with-balance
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

// The floor: a plain list view whose 2,000 one-line rows are replaced.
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
    auto *screen = new SuppliersScreen(container);
    std::unique_ptr<QWidget> window(windowAround(screen));
    while (!list.state().hasValue())
        QApplication::processEvents();

    // Each search: the request, the reply read into 2,000 suppliers, the list
    // replaced and the cards in view laid out and repainted.
    std::vector<double> steps;
    for (int search = 0; search < measuredSearches; ++search) {
        const auto start = SteadyClock::now();
        QCoro::waitFor(list.loadSuppliers({.search = QStringLiteral("Supplier")}));
        QApplication::processEvents();
        steps.push_back(Millis(SteadyClock::now() - start).count());
        if (!list.state().hasValue() || list.state().value().size() != heldSuppliers) {
            std::fprintf(stderr, "the search did not replace the list with %d suppliers\n", heldSuppliers);
            return 1;
        }
    }
    const std::vector<double> floor = plainListReplacements();

    const double p90 = percentile90(steps);
    const double floorP90 = percentile90(floor);
    std::printf("supplier book, a search replacing %d suppliers + lay out + repaint: median %.2f ms, 90th percentile %.2f ms\n",
                heldSuppliers, median(steps), p90);
    std::printf("plain QListView (floor), %d rows replaced: median %.2f ms, 90th percentile %.2f ms\n", heldSuppliers,
                median(floor), floorP90);
    return reportPercentileRatio(p90 / floorP90, budgetRatio) ? 0 : 1;
}
