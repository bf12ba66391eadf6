// Shows the report screens against the demo data and saves each as a
// 1280 x 720 PNG (QWidget::grab, offscreen).
//
//   QT_QPA_PLATFORM=offscreen tesoka_grab_reports <output folder>
#include "core/widgets/AppDialog.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/CustomInput.h"
#include "features/reports/screens/CashflowReportScreen.h"
#include "features/reports/screens/CashflowTimelineScreen.h"
#include "features/reports/screens/DailySummaryScreen.h"
#include "features/reports/screens/ExpensesBreakdownScreen.h"
#include "features/reports/screens/FinancialReportScreen.h"
#include "features/reports/screens/InventoryReportScreen.h"
#include "features/reports/screens/PremiumReportsMenuScreen.h"
#include "features/reports/screens/ProductPerformanceScreen.h"
#include "features/reports/screens/ProfitBreakdownScreen.h"
#include "features/reports/screens/PurchaseReportScreen.h"
#include "features/reports/screens/ReportValueBody.h"
#include "features/reports/screens/SalesBreakdownScreen.h"
#include "features/reports/screens/SalesReportScreen.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/DemoData.h"
#include "support/ScreenGrab.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTabBar>

namespace {

// The report is on screen (not the progress indicator or an error).
template<class Screen>
std::function<bool()> shown(Screen *screen)
{
    // The content check comes first so a screen whose content is still null never counts as ready,
    // even if the two pointers compare equal.
    return [screen] { return screen->body()->content() && screen->body()->shownView() == screen->body()->content(); };
}

} // namespace

// Exits 2 with no output folder, 1 if any report failed to save, 0 otherwise; saved comes second
// in every && so each grab runs even after a failure.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const std::optional<QDir> folder = ScreenGrab::start(app, argc, argv);
    if (!folder)
        return 2;
    const QDir &output = *folder;
    SignedInBackend fx;
    seedDemoData(fx.backend);

    // Each report gets a new screen of its own; grab is handed the screen together with its ready
    // check.
    auto *sales = new SalesReportScreen(fx.container);
    bool saved = ScreenGrab::grab(sales, output.filePath(QStringLiteral("sales-report.png")), shown(sales));
    // Both breakdowns open on the "this_month" period with the two optional arguments left empty.
    auto *breakdown = new SalesBreakdownScreen(QStringLiteral("this_month"), std::nullopt, std::nullopt, fx.container);
    saved = ScreenGrab::grab(breakdown, output.filePath(QStringLiteral("sales-breakdown.png")), shown(breakdown)) && saved;
    auto *profit = new ProfitBreakdownScreen(QStringLiteral("this_month"), std::nullopt, std::nullopt, fx.container);
    saved = ScreenGrab::grab(profit, output.filePath(QStringLiteral("profit-breakdown.png")), shown(profit)) && saved;

    // The file names follow the order of FinancialReportScreen::Tab, cast from 0, 1 and 2; each
    // tab gets its own new screen whose prepare step switches the tab bar and whose ready check
    // watches that tab's body.
    const char *tabs[] = {"financial-pnl.png", "financial-expenses.png", "financial-cashflow.png"};
    for (int tab = 0; tab < 3; ++tab) {
        auto *financial = new FinancialReportScreen(fx.container);
        const auto which = FinancialReportScreen::Tab(tab);
        saved = ScreenGrab::grab(financial, output.filePath(QString::fromLatin1(tabs[tab])),
                                 [financial, which] {
                                     return financial->body(which)->content()
                                         && financial->body(which)->shownView() == financial->body(which)->content();
                                 },
                                 {.prepare = [financial, tab] { financial->tabBar()->setCurrentIndex(tab); }})
                && saved;
    }

    auto *daily = new DailySummaryScreen(fx.container);
    saved = ScreenGrab::grab(daily, output.filePath(QStringLiteral("daily-summary.png")), shown(daily)) && saved;
    // A second daily summary is grabbed after its prepare step clicks reconcile, enters 905000 as
    // the counted cash and presses Calculate in the reconciliation dialog, in that order.
    auto *reconciled = new DailySummaryScreen(fx.container);
    saved = ScreenGrab::grab(reconciled, output.filePath(QStringLiteral("reconciliation-result.png")), shown(reconciled),
                             {.prepare = [reconciled] {
                                 reconciled->reconcileButton()->click();
                                 reconciled->countedCashInput()->lineEdit()->setText(QStringLiteral("905000"));
                                 reconciled->reconciliationDialog()->action(QStringLiteral("Calculate"))->click();
                             }})
            && saved;
    auto *cashflow = new CashflowReportScreen(fx.container);
    // The cash-flow report has its own view names and counts as ready when the "report" view is
    // shown.
    saved = ScreenGrab::grab(cashflow, output.filePath(QStringLiteral("cashflow-report.png")),
                             [cashflow] { return cashflow->shownView() == QLatin1String("report"); })
            && saved;
    // Like the breakdowns, the timeline is built with its three optional arguments left empty.
    auto *timeline = new CashflowTimelineScreen(fx.container, std::nullopt, std::nullopt, std::nullopt);
    saved = ScreenGrab::grab(timeline, output.filePath(QStringLiteral("cashflow-timeline.png")), shown(timeline)) && saved;
    // The demo expenses belong to the demo shop; show them to the test shop.
    CollectionStore &expenses = fx.backend.collection(QStringLiteral("/expenses/"));
    // Iterates a copy of the items because each update writes into the same store; the rewrite
    // happens before the expenses screen is built, so the screen is built over the rewritten
    // expenses.
    for (const Json &expense : std::vector<Json>(expenses.items()))
        expenses.update(json::displayText(expense["id"]), Json{{"shop_id", json::toStd(fx.shopId())}}, true);
    auto *spending = new ExpensesBreakdownScreen(fx.container, std::nullopt, std::nullopt, std::nullopt);
    // Ready when loading has ended and the list, not another view, is on screen.
    saved = ScreenGrab::grab(spending, output.filePath(QStringLiteral("expenses-breakdown.png")),
                             [spending] { return !spending->isLoading() && spending->shownView() == spending->list(); })
            && saved;

    auto *performance = new ProductPerformanceScreen(fx.container);
    saved = ScreenGrab::grab(performance, output.filePath(QStringLiteral("product-performance.png")), shown(performance))
            && saved;
    auto *purchases = new PurchaseReportScreen(fx.container);
    // The prepare step picks "this_month", and settleMs is 800, the longest in this file.
    saved = ScreenGrab::grab(purchases, output.filePath(QStringLiteral("purchase-report.png")),
                             [purchases] { return !purchases->isLoading() && purchases->shownView() == purchases->list(); },
                             {.settleMs = 800, .prepare = [purchases] { purchases->selectPeriod(QStringLiteral("this_month")); }})
            && saved;
    // The inventory report uses the common shown() check, with no prepare step.
    auto *inventory = new InventoryReportScreen(fx.container);
    saved = ScreenGrab::grab(inventory, output.filePath(QStringLiteral("inventory-report.png")), shown(inventory)) && saved;

    // The menu figures come from the shared lists, which other screens load;
    // the demo sales belong to the demo shop, so show them to the test shop.
    CollectionStore &sold = fx.backend.collection(QStringLiteral("/sales/"));
    // Same copy-then-update pattern as for the expenses, here moving every demo sale to the test
    // shop.
    for (const Json &sale : std::vector<Json>(sold.items()))
        sold.update(json::displayText(sale["id"]), Json{{"shop_id", json::toStd(fx.shopId())}}, true);
    auto &saleList = fx.container.read(saleListProvider);
    auto &productList = fx.container.read(productListProvider);
    // Both lists are loaded explicitly before the menu is built, and the menu counts as ready only
    // when both hold items.
    saleList.loadSales();
    productList.loadProducts();
    auto *menu = new PremiumReportsMenuScreen(fx.container);
    saved = ScreenGrab::grab(menu, output.filePath(QStringLiteral("reports-menu.png")), [&] {
                return !saleList.state().sales.isEmpty() && !productList.state().products.isEmpty();
            }) && saved;
    return saved ? 0 : 1;
}
