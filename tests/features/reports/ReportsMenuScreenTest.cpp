/*
 * Exercises PremiumReportsMenuScreen inside a real AppRouter window. It checks that opening sends
 * no request, that banner figures come from the shared sale and product lists, that cards push
 * their routes, that grid layout follows width, and that hover styling and the body fade behave.
 * MenuHarness pins the clock, zeroes the fade and hover durations, seeds empty catalogue
 * collections and builds a router whose report child routes are plain labels; open() pushes
 * /more/reports and returns the menu page. Each test uses one harness, whose destructor releases
 * router and window and then clears the global clock.
 */
#include "support/Await.h"
#include "support/CatalogueRoutes.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/widgets/WidgetKit.h"
#include "features/reports/screens/PremiumReportsMenuScreen.h"
#include "features/reports/screens/ReportsMenuParts.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace reports_menu_detail;

namespace {

// A signed-in backend with the catalogue, the clock in March 2026, zero
// animation durations, and a window whose router shows the menu at
// "/more/reports" (every page it opens is a label named after its path).
class MenuHarness
{
public:
    // The clock is installed globally before open(), so anything reading Clock sees 15 March 2026;
    // the banner's month figures depend on this.
    MenuHarness() : clock(std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 15), QTime(10, 0))))
    {
        Clock::setInstance(clock);
        // Zero durations make the fade and hover changes land at once, so assertions read final
        // values.
        AppDurations::current().reportsMenuFade = std::chrono::milliseconds(0);
        AppDurations::current().reportCardHover = std::chrono::milliseconds(0);
        fx.backend.addCollection(QStringLiteral("/categories/"), CollectionStore::IdKind::Text);
        fx.backend.addCollection(QStringLiteral("/units/"), CollectionStore::IdKind::Text);
        fx.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        installCatalogueRoutes(fx.backend);
    }
    // Resets router before window, the reverse of declaration order, then clears the global clock
    // so the next test does not inherit this harness's clock.
    ~MenuHarness()
    {
        router.reset();
        window.reset();
        Clock::setInstance(nullptr);
    }

    PremiumReportsMenuScreen *open()
    {
        // Every page except the menu is a QLabel showing the routed location and named after its
        // route.
        const auto label = [](const RouterState &state) -> QWidget * {
            auto *page = new QLabel(state.location);
            page->setObjectName(state.name);
            return page;
        };
        std::vector<Route> reports;
        // Report routes are children of /more/reports with relative paths, giving locations such
        // as /more/reports/sales.
        for (const char *path : {"sales", "daily-summary", "product-performance", "sales-breakdown", "financial",
                                 "cashflow", "profit-breakdown", "inventory", "purchases"})
            reports.push_back(Route{.path = path, .name = QStringLiteral("report-") + path, .builder = label});
        RouterConfig config;
        config.initialLocation = QStringLiteral("/home");
        config.routes = {Route{.path = "/home", .name = "home", .builder = label},
                         Route{.path = "/inventory", .name = "inventory", .builder = label},
                         Route{.path = "/more/stock-movements", .name = "stock-movements", .builder = label},
                         Route{.path = "/more/reports",
                               .name = "reports",
                               .builder = [this](const RouterState &) { return new PremiumReportsMenuScreen(fx.container); },
                               .routes = reports}};
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(1280, 720);
        window->show();
        // A failed exposure only warns, so the test keeps going and geometry checks may still run.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        router->push(QStringLiteral("/more/reports"));
        // Yields null if the current page is not the menu, which callers check with QVERIFY.
        return qobject_cast<PremiumReportsMenuScreen *>(router->currentPage());
    }

    // Stamps the sale with the signed-in shop id and passes createdAt through, so tests can use
    // null or times outside the current month.
    Json sale(const char *id, double total, const Json &createdAt, bool voided = false)
    {
        return Json{{"id", id},          {"invoice_number", std::string("INV-") + id}, {"total", total},
                    {"sale_date", "2026-03-01T10:00:00Z"}, {"shop_id", json::toStd(fx.shopId())},
                    {"created_at", createdAt}, {"is_void", voided}, {"items", Json::array()}};
    }

    // Selling price is twice cost and the low-stock alert is 1; the banner's stock figure is
    // expected to be cost × quantity summed, negatives included.
    Json product(const char *id, double cost, qint64 quantity)
    {
        return Json{{"id", id}, {"product_code", id}, {"name", id}, {"cost_price", cost}, {"selling_price", cost * 2},
                    {"quantity", quantity}, {"low_stock_alert", 1}, {"is_active", true}};
    }

    std::shared_ptr<ManualClock> clock;
    ScopedDurations durations;
    SignedInBackend fx;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;
};

// The title is compared after UTF-8 conversion; returns null when no card matches.
PremiumReportCard *cardTitled(PremiumReportsMenuScreen *menu, const QString &title)
{
    for (PremiumReportCard *card : menu->cards()) {
        if (QString::fromUtf8(card->item().title) == title)
            return card;
    }
    return nullptr;
}

} // namespace

class ReportsMenuScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The test expects no recorded request once events are processed, zero banner figures, and
    // twelve cards.
    void opensWithoutARequest()
    {
        MenuHarness h;
        auto *menu = h.open();
        QVERIFY(menu);
        QCoreApplication::processEvents();
        QVERIFY(h.fx.backend.requests().isEmpty());
        QCOMPARE(menu->bannerValues(), QStringList({"UGX 0", "0", "UGX 0"}));
        QCOMPARE(menu->cards().size(), 12);
    }

    void bannerFiguresFollowTheSharedLists()
    {
        MenuHarness h;
        // With the clock in March 2026, only a (1000) and e (300) are expected to count, giving
        // 1,300 over 2 sales. The void flag does not exclude e, d has no time, b is a year
        // earlier, and c's late-February time stays out.
        const Json sales = Json{{"results",
                                 {h.sale("a", 1000, "2026-03-02T08:00:00Z"), h.sale("b", 500, "2025-03-10T08:00:00Z"),
                                  h.sale("c", 700, "2026-02-28T23:30:00Z"), h.sale("d", 900, nullptr),
                                  h.sale("e", 300, "2026-03-31T23:59:00Z", true)}}};
        h.fx.backend.scriptAlways("GET", "/sales/", BackendReply::json(200, sales));
        // A first page of 20 products, then one more on the next.
        CollectionStore &products = h.fx.backend.collection("/products/");
        products.add(h.product("p1", 1000, 3));
        products.add(h.product("p2", 500, -2));
        for (int i = 0; i < 18; ++i)
            products.add(h.product(qPrintable(QStringLiteral("free%1").arg(i)), 0, 5));
        products.add(h.product("p3", 100, 10));
        auto *menu = h.open();
        // The lists load after the menu opened, so the banner has to follow later changes to the
        // shared lists, not a read taken at open.
        testing::await(h.fx.container.read(saleListProvider).loadSales());
        testing::await(h.fx.container.read(productListProvider).loadProducts());
        // First page stock value: p1 1000 × 3 = 3000, plus p2 500 × -2 = -1000, plus eighteen
        // zero-cost products, totalling 2,000.
        QCOMPARE(menu->bannerValues(), QStringList({"UGX 1,300", "2", "UGX 2,000"}));
        // The next page brings p3 at 100 × 10, raising the stock value to 3,000.
        testing::await(h.fx.container.read(productListProvider).loadMore());
        QCOMPARE(menu->bannerValues()[2], QString("UGX 3,000"));
    }

    // Profit & Loss and Financial Overview both lead to /more/reports/financial, while Low Stock
    // Alert and Stock Movement leave the reports subtree.
    void cardsPushTheirRoutes_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("location");
        QTest::newRow("sales") << "Sales Report" << "/more/reports/sales";
        QTest::newRow("daily") << "Daily Summary" << "/more/reports/daily-summary";
        QTest::newRow("performance") << "Product Performance" << "/more/reports/product-performance";
        QTest::newRow("sales breakdown") << "Sales Breakdown" << "/more/reports/sales-breakdown";
        QTest::newRow("profit and loss") << "Profit & Loss" << "/more/reports/financial";
        QTest::newRow("cash flow") << "Cash Flow" << "/more/reports/cashflow";
        QTest::newRow("overview") << "Financial Overview" << "/more/reports/financial";
        QTest::newRow("profit breakdown") << "Profit Breakdown" << "/more/reports/profit-breakdown";
        QTest::newRow("inventory report") << "Inventory Report" << "/more/reports/inventory";
        QTest::newRow("low stock") << "Low Stock Alert" << "/inventory";
        QTest::newRow("movements") << "Stock Movement" << "/more/stock-movements";
        QTest::newRow("purchases") << "Purchase Report" << "/more/reports/purchases";
    }
    void cardsPushTheirRoutes()
    {
        QFETCH(QString, title);
        QFETCH(QString, location);
        MenuHarness h;
        auto *menu = h.open();
        // Low Stock Alert opens /inventory, and the test checks it leaves the product list's
        // lowStockOnly filter unchanged.
        const bool lowStockBefore = h.fx.container.read(productListProvider).state().lowStockOnly;
        PremiumReportCard *card = cardTitled(menu, title);
        QVERIFY(card);
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(h.router->location(), location);
        QCOMPARE(h.fx.container.read(productListProvider).state().lowStockOnly, lowStockBefore);
        // Popping must come back to the same menu instance, not a rebuilt one.
        h.router->pop();
        QCOMPARE(h.router->currentPage(), menu);
        QCOMPARE(h.router->location(), QString("/more/reports"));
    }

    // Columns are 1 below 600, 2 from 600 to 999 and 4 from 1000. Stat tiles per row are 2 below
    // 600 and 3 from 600.
    void gridsFollowTheSectionWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("tiles");
        QTest::newRow("599") << 599 << 1 << 2;
        QTest::newRow("600") << 600 << 2 << 3;
        QTest::newRow("999") << 999 << 2 << 3;
        QTest::newRow("1000") << 1000 << 4 << 3;
    }
    void gridsFollowTheSectionWidth()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(int, tiles);
        MenuHarness h;
        auto *menu = h.open();
        ReportCardGrid *grid = menu->grids().first();
        grid->resize(width, grid->heightForWidth(width));
        QCOMPARE(grid->columns(), columns);
        // Width is split after 12-pixel gaps, e.g. 600 at 2 columns gives (600 - 12) / 2 = 294,
        // with one pixel allowed for rounding.
        const int cardWidth = (width - (columns - 1) * 12) / columns;
        QVERIFY(std::abs(grid->cards().first()->width() - cardWidth) <= 1);
        // Width-to-height ratio is 4.2 single-column, 1.65 mid and 1.8 wide, e.g. 294 / 1.65 ≈
        // 178.
        const qreal ratio = width < 600 ? 4.2 : (width < 1000 ? 1.65 : 1.8);
        QVERIFY(std::abs(grid->cards().first()->height() - cardWidth / ratio) <= 1);
        // geometry().right() is x + width - 1, hence the extra -1 when measuring the 12-pixel gap.
        if (columns > 1)
            QCOMPARE(grid->cards()[1]->x() - grid->cards()[0]->geometry().right() - 1, 12);
        menu->tiles()->resize(width, menu->tiles()->heightForWidth(width));
        QCOMPARE(menu->tiles()->perRow(), tiles);
        // For example, 999 with 3 tiles gives (999 - 24) / 3 = 325.
        QCOMPARE(StatTileFlow::tileWidthFor(width), (width - (tiles - 1) * 12) / tiles);
    }

    void hoverTakesTheAccentAndLeavingRestoresIt()
    {
        MenuHarness h;
        auto *menu = h.open();
        PremiumReportCard *card = cardTitled(menu, "Cash Flow");
        const QColor accent = card->item().color;
        const QColor restingBorder = card->borderColor();
        // Enter and leave are sent straight to the card, so no real pointer is needed, and with a
        // zero hover duration the styles change at once.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), card->mapToGlobal(QPointF(5, 5)));
        QApplication::sendEvent(card, &enter);
        QVERIFY(card->isHovered());
        QCOMPARE(card->scale(), PremiumReportCard::hoveredScale);
        QCOMPARE(card->borderColor(), WidgetKit::withAlpha(accent, 0.4));
        QCOMPARE(card->borderWidth(), 1.5);
        QCOMPARE(card->arrowColor(), accent);
        QCOMPARE(card->shadow()->color(), WidgetKit::withAlpha(accent, 0.12));
        QCOMPARE(card->shadow()->offset(), QPointF(0, 6));
        QCOMPARE(card->shadow()->blurRadius(), 16.0);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(card, &leave);
        QVERIFY(!card->isHovered());
        QCOMPARE(card->scale(), 1.0);
        QCOMPARE(card->borderColor(), restingBorder);
        // Leaving restores the border captured before entering, but the arrow goes to a fixed grey
        // rather than back to the accent.
        QCOMPARE(card->arrowColor(), AppColors::grey400);
        QCOMPARE(card->shadow()->blurRadius(), 8.0);
    }

    void bodyFadesInOnce()
    {
        MenuHarness h;
        // Set after the harness zeroed it but before open(), so the screen built in open() gets a
        // 300 ms fade. QTRY then waits for the run to stop at value 1.
        AppDurations::current().reportsMenuFade = std::chrono::milliseconds(300);
        auto *menu = h.open();
        QCOMPARE(menu->fade()->duration(), 300);
        QCOMPARE(menu->fade()->easingCurve().type(), QEasingCurve::OutCubic);
        QTRY_COMPARE(menu->fade()->state(), QAbstractAnimation::Stopped);
        QCOMPARE(menu->fade()->currentValue().toReal(), 1.0);
    }
};

TESOKA_TEST(ReportsMenuScreenTest);
#include "ReportsMenuScreenTest.moc"
