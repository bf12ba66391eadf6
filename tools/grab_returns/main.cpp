// Shows the return screens against the demo data and saves the returns
// list, the process-return screen with a sale chosen and two lines ticked,
// and a return's detail as PNGs (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_returns <output folder>
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/ProcessReturnScreen.h"
#include "features/returns/screens/ReturnDetailScreen.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "support/DemoData.h"
#include "support/ReturnRoutes.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <vector>

namespace {

// The signed-in shop's demo sales, oldest first.
std::vector<Json> shopSales(SignedInBackend &fx)
{
    // Keeps the sales whose shop_id matches the signed-in shop, in the collection's own order;
    // main needs at least five of them.
    std::vector<Json> sales;
    for (const Json &sale : fx.backend.collection(QStringLiteral("/sales/")).items()) {
        if (json::displayText(json::member(sale, "shop_id")) == fx.shopId())
            sales.push_back(sale);
    }
    return sales;
}

// A return of the first `lines` lines of the sale, `quantity` of each.
void returnSale(SignedInBackend &fx, const Json &sale, int lines, int quantity, const char *reason,
                const char *method, const Json &notes, int hoursAgo)
{
    Json items = Json::array();
    // The loop stops at whichever comes first, lines or the sale's item count, so asking for two
    // lines of a one-item sale returns one; every returned item is marked "new".
    for (int i = 0; i < lines && i < int(sale["items"].size()); ++i)
        items.push_back({{"sale_item_id", sale["items"][size_t(i)]["id"]},
                         {"product_id", sale["items"][size_t(i)]["product_id"]},
                         {"quantity", quantity},
                         {"condition", "new"}});
    // Dates the return hoursAgo hours back: with 100 the offset is 360000 seconds, a bit over four
    // days, and return_date takes only the date part of that time.
    const QDateTime created = QDateTime::currentDateTime().addSecs(-3600LL * hoursAgo);
    addReturn(fx.backend,
              {{"sale_id", sale["id"]},
               {"return_date", json::toStd(created.date().toString(Qt::ISODate))},
               {"reason", reason},
               {"refund_method", method},
               {"notes", notes},
               {"items", items}},
              fx.session["user"], created);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);
    const Json cashier = fx.backend.auth().addUser(fx.shopId(), QStringLiteral("brian"), QStringLiteral("cashier123"),
                                                   QStringLiteral("cashier"),
                                                   {{"first_name", "Brian"}, {"last_name", "Okello"}});
    addDemoSales(fx.backend, fx.session["user"], cashier);
    const std::vector<Json> sales = shopSales(fx);
    // Five sales are required since the returns below use indices 1, 3 and 4, and the process
    // screen uses sales[4].
    if (sales.size() < 5) {
        std::fprintf(stderr, "no demo sales\n");
        return 1;
    }
    // Three returns of different age, reason and refund method; only the last has notes and covers
    // two lines, while the others pass a null Json as notes.
    returnSale(fx, sales[1], 1, 2, "damaged", "cash", Json(), 100);
    returnSale(fx, sales[3], 1, 1, "wrong_item", "bank", Json(), 20);
    returnSale(fx, sales[4], 2, 1, "defective", "credit_note", "Seal broken on delivery", 3);

    // The list counts as ready once the return notifier has stopped loading, even if it is empty.
    bool saved = ScreenGrab::grab(new SaleReturnsScreen(fx.container), output.filePath(QStringLiteral("returns-list.png")),
                                  [&] { return !fx.container.read(saleReturnNotifierProvider).value().isLoading(); });

    // The process screen is grabbed taller, at 1280 x 1240; its prepare step picks sales[4], the
    // sale already returned above, ticks the first two lines and presses plus once on the second.
    auto *process = new ProcessReturnScreen(fx.container);
    saved = ScreenGrab::grab(process, output.filePath(QStringLiteral("returns-process.png")), [] { return true; },
                             {.size = {1280, 1240}, .prepare = [&] {
                                  process->_selectSale(sales[4]);
                                  process->tile(0)->checkBox()->click();
                                  process->tile(1)->checkBox()->click();
                                  process->tile(1)->plusButton()->click();
                                  // Down to the total and the button once laid out.
                                  QTimer::singleShot(100, process, [process] {
                                      // With process as its context, the timer does not fire once
                                      // the screen is destroyed; a missing scroll area is skipped.
                                      if (auto *scroll = process->findChild<QScrollArea *>(QStringLiteral("processReturnScroll")))
                                          scroll->ensureWidgetVisible(process->processButton());
                                  });
                              }})
            && saved;

    // Takes the id of the first return in the notifier's list; when the list is empty, newest is a
    // null Json and its display text is passed as the id.
    const Json newest = fx.container.read(saleReturnNotifierProvider).value().value().isEmpty()
                            ? Json()
                            : Json(json::toStd(fx.container.read(saleReturnNotifierProvider).value().value().at(0).id));
    auto *detail = new ReturnDetailScreen(json::displayText(newest), fx.container);
    // The detail counts as ready once its "content" view is shown, and is grabbed at 1280 x 1100.
    saved = ScreenGrab::grab(detail, output.filePath(QStringLiteral("returns-detail.png")),
                             [detail] { return detail->shownView() == QLatin1String("content"); }, {.size = {1280, 1100}})
            && saved;
    return saved ? 0 : 1;
}
