/*
 * Drives the purchase report and inventory report screens through a ReportHarness that holds a
 * fake backend and a scripted date picker, and opens screens by route. Purchase tests seed or
 * script /purchases/ replies, open the screen, wait for loading to end, then check the query sent,
 * the summary texts, the shown view and the labels on each card. Inventory tests seed
 * /reports/stock/ and inspect the widgets under the body's content. Held replies keep a request in
 * flight, so tests can check that a late answer does not replace the latest load. Each test builds
 * its own harness, so no state passes from one test to the next.
 */
#include "ReportHarness.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"
#include "support/TestRunner.h"

#include <QToolButton>

// Registers std::optional<QDate> with Qt's meta-type system so the type can be carried in a
// QVariant.
Q_DECLARE_METATYPE(std::optional<QDate>)

namespace {

// The fake backend's helpers match recorded requests and scripted replies by these exact paths,
// trailing slash included.
const char *const purchasesPath = "/purchases/";
const char *const stockPath = "/reports/stock/";

// Opens the purchase report by route and waits, up to qWaitFor's default five seconds, for its
// first load to end. A timeout only warns: the screen is still returned, so the calling test fails
// on its own more specific check. A null screen is passed through without waiting.
PurchaseReportScreen *openPurchases(ReportHarness &h)
{
    auto *screen = h.openScreen<PurchaseReportScreen>(QStringLiteral("/more/reports/purchases"));
    if (screen && !QTest::qWaitFor([screen] { return !screen->isLoading(); }))
        qWarning("the purchases did not load");
    return screen;
}

// Collects the texts of labels under card with the given object name, in findChildren order,
// skipping any label that was explicitly hidden. isHidden looks only at the label's own flag, so
// labels still count when the card itself is not on screen.
QStringList texts(QWidget *card, const QString &objectName)
{
    QStringList found;
    for (QLabel *label : card->findChildren<QLabel *>(objectName)) {
        if (!label->isHidden())
            found << label->text();
    }
    return found;
}

// Loading counts as over once the body shows any view other than its progress view, whether that
// is content or an error.
InventoryReportScreen *openInventory(ReportHarness &h)
{
    auto *screen = h.openScreen<InventoryReportScreen>(QStringLiteral("/more/reports/inventory"));
    if (screen && !QTest::qWaitFor([screen] { return screen->body()->shownView() != screen->body()->progressView(); }))
        qWarning("the inventory report did not load");
    return screen;
}

} // namespace

// The purchase report, which fetches for itself, and the inventory report.
class StockReportsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives rangeOf a period word and a today, and expects a start and an end. 9 March
    // 2026 is a Monday and 15 March is a Sunday, so this_week on the Sunday runs 9 to 15 March.
    // custom with no dates and an unknown word both fall back to today alone, and every end is
    // today.
    void periodRanges_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        QTest::newRow("today") << "today" << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QDate(2026, 3, 15);
        QTest::newRow("a week on a Monday") << "this_week" << QDate(2026, 3, 9) << QDate(2026, 3, 9) << QDate(2026, 3, 9);
        QTest::newRow("a week on a Sunday") << "this_week" << QDate(2026, 3, 15) << QDate(2026, 3, 9) << QDate(2026, 3, 15);
        QTest::newRow("a month on the 1st") << "this_month" << QDate(2026, 3, 1) << QDate(2026, 3, 1) << QDate(2026, 3, 1);
        QTest::newRow("custom without dates") << "custom" << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QDate(2026, 3, 15);
        QTest::newRow("another word") << "year" << QDate(2026, 3, 15) << QDate(2026, 3, 15) << QDate(2026, 3, 15);
    }
    void periodRanges()
    {
        QFETCH(QString, period);
        QFETCH(QDate, today);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        // Both custom bounds are absent, which is the case the custom row covers.
        const auto range = PurchaseReportScreen::rangeOf(period, today, std::nullopt, std::nullopt);
        QCOMPARE(range.start, start);
        QCOMPARE(range.end, end);
    }

    // Three purchases are seeded, but only the two dated 15 March fall in today's range. The query
    // pins both bounds to 2026-03-15 and asks for a page size of 10000.
    void opensOnTodayAndShowsEachPurchase()
    {
        ReportHarness h;
        addPurchase(h.fx.backend, Json::parse(R"({"invoice_number": "INV-7", "supplier_name": "Acme", "total": "1500.50",
            "payment_status": "Paid", "purchase_date": "2026-03-15T07:05:00Z",
            "items": [{"product_name": "Rice", "quantity": 2.5, "unit_price": 100}, {"quantity": 1, "unit_price": 5},
                      {"product_name": "Salt", "quantity": "3", "unit_price": "10"}, {"product_name": "Tea"},
                      {"product_name": "Oil"}]})"));
        addPurchase(h.fx.backend, Json::parse(R"({"purchase_number": "PO-2", "total": "abc", "payment_status": "paid",
            "purchase_date": "2026-03-15"})"));
        addPurchase(h.fx.backend, Json::parse(R"({"total": 99, "purchase_date": "2026-03-14T09:00:00"})"));
        PurchaseReportScreen *screen = openPurchases(h);
        QVERIFY(screen);
        QCOMPARE(h.lastQuery(purchasesPath), (QList<QPair<QString, QString>>{{"purchase_date__gte", "2026-03-15"},
                                                                           {"purchase_date__lte", "2026-03-15"},
                                                                           {"page_size", "10000"}}));
        QVERIFY(screen->chips()->chip("today")->isSelected());
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 1,501")); // 1500.5 and 0
        QCOMPARE(screen->ordersText(), QStringLiteral("2 orders"));
        QCOMPARE(screen->shownView(), screen->list());
        const QList<QWidget *> cards = screen->list()->visibleRows();
        QCOMPARE(cards.size(), 2);
        QCOMPARE(texts(cards[0], "purchaseNumber"), QStringList({"INV-7"}));
        QCOMPARE(texts(cards[0], "purchaseDate"), QStringList({"Mar 15, 2026 • 7:05 AM"}));
        // Quantities show as whole numbers (2.5 shows as 2x), while amounts use the full value:
        // 2.5 × 100 = UGX 250. A nameless item becomes Unknown Product, and the strings "3" and
        // "10" still give UGX 30.
        QCOMPARE(texts(cards[0], "itemLine"), QStringList({"2x Rice", "1x Unknown Product", "3x Salt"}));
        QCOMPARE(texts(cards[0], "itemAmount"), QStringList({"UGX 250", "UGX 5", "UGX 30"}));
        // Only the first three items are listed; the two left over, Tea and Oil, are counted in
        // the +2 more items line.
        QCOMPARE(texts(cards[0], "moreItems"), QStringList({"+2 more items"}));
        // The badge text is uppercased, but the colour match on payment_status is case-sensitive:
        // "Paid" gets amber, while "paid" on the second card gets green.
        const auto *paidCapital = cards[0]->findChild<QLabel *>(QStringLiteral("badge"));
        QCOMPARE(paidCapital->text(), QStringLiteral("PAID"));
        QCOMPARE(paidCapital->property("fill").value<QColor>(), QColor(AppColors::amber600));
        // The second card falls back to purchase_number, shows Unknown Supplier when supplier_name
        // is absent, reads a date-only value as midnight, and has no item lines.
        QCOMPARE(texts(cards[1], "purchaseNumber"), QStringList({"PO-2"}));
        QCOMPARE(texts(cards[1], "purchaseSupplier"), QStringList({"Unknown Supplier"}));
        QCOMPARE(texts(cards[1], "purchaseDate"), QStringList({"Mar 15, 2026 • 12:00 AM"}));
        QCOMPARE(cards[1]->findChild<QLabel *>(QStringLiteral("badge"))->property("fill").value<QColor>(),
                 QColor(AppColors::systemGreen));
        QVERIFY(texts(cards[1], "itemLine").isEmpty());
    }

    // A 200 reply whose body has no results list counts as no purchases, giving the empty view and
    // zero totals.
    void aPageWithoutResultsIsEmpty()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", purchasesPath, BackendReply::json(200, Json{{"detail", "nothing here"}}));
        PurchaseReportScreen *screen = openPurchases(h);
        QCOMPARE(screen->shownView(), screen->emptyView());
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 0"));
        QCOMPARE(screen->ordersText(), QStringLiteral("0 orders"));
    }

    // A failed reload shows the error view but keeps the totals of the last good load, and the
    // chip still moves to the new period. Retry sends the third request, with the this_month range
    // starting 1 March, and brings back the list.
    void aFailureKeepsTheTotalOfTheLastLoad()
    {
        ReportHarness h;
        addPurchase(h.fx.backend, Json{{"total", 700}, {"purchase_date", "2026-03-15"}});
        PurchaseReportScreen *screen = openPurchases(h);
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 700"));

        h.fx.backend.scriptOnce("GET", purchasesPath, BackendReply::json(500, Json{{"message", "boom"}}));
        testing::await(screen->selectPeriod(QStringLiteral("this_month")));
        QCOMPARE(screen->shownView(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), QStringLiteral("Error loading report"));
        QCOMPARE(screen->errorView()->message(), QStringLiteral("Server error. Please try again later."));
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 700"));
        // The count is not made singular, so one order reads 1 orders.
        QCOMPARE(screen->ordersText(), QStringLiteral("1 orders"));
        QVERIFY(screen->chips()->chip("this_month")->isSelected());

        QTest::mouseClick(screen->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(h.requestCount(purchasesPath), 3);
        QCOMPARE(h.lastRequest(purchasesPath).queryValue("purchase_date__gte"), std::optional<QString>("2026-03-01"));
        QCOMPARE(screen->shownView(), screen->list());
    }

    // An invalid-token reply yields neither data nor an error view; the screen stays on its
    // progress indicator.
    void aTokenFailureShowsOnlyTheProgressIndicator()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", purchasesPath, BackendReply::detail(400, "Given token not valid for any token type"));
        PurchaseReportScreen *screen = openPurchases(h);
        QCOMPARE(screen->shownView(), screen->progressView());
    }

    // The first, today-only load is held while a this_month load finishes with both purchases: 100
    // + 40 = UGX 140. Releasing the stale reply must change neither the totals nor the loading
    // flag.
    void onlyTheLatestLoadLands()
    {
        ReportHarness h;
        addPurchase(h.fx.backend, Json{{"total", 100}, {"purchase_date", "2026-03-15"}});
        addPurchase(h.fx.backend, Json{{"total", 40}, {"purchase_date", "2026-03-02"}});
        h.fx.backend.scriptOnce("GET", purchasesPath, BackendReply::route().held());
        auto *screen = h.openScreen<PurchaseReportScreen>(QStringLiteral("/more/reports/purchases"));
        QTRY_COMPARE(h.fx.backend.heldRequestCount(), 1);
        testing::await(screen->selectPeriod(QStringLiteral("this_month")));
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 140"));
        h.fx.backend.releaseHeldRequests();
        // The released answer arrives before that of a request sent after it.
        testing::await(h.fx.client().get(QStringLiteral("/reports/stock/")));
        QCOMPARE(screen->totalText(), QStringLiteral("UGX 140"));
        QCOMPARE(screen->ordersText(), QStringLiteral("2 orders"));
        QVERIFY(!screen->isLoading());
    }

    // The picker answers the first ask with a dismissal and the second with all of February. The
    // range offered first runs from 30 days before today up to today, so from 13 February to 15
    // March.
    void customAsksForARange()
    {
        ReportHarness h;
        h.picker.rangeAnswers = {std::nullopt, DatePicker::Range{QDate(2026, 2, 1), QDate(2026, 2, 28)}};
        PurchaseReportScreen *screen = openPurchases(h);
        testing::await(screen->selectPeriod(QStringLiteral("custom")));
        QCOMPARE(h.picker.askedRanges[0].initialRange->start, QDate(2026, 2, 13));
        QCOMPARE(h.picker.askedRanges[0].initialRange->end, QDate(2026, 3, 15));
        QCOMPARE(screen->period(), QStringLiteral("today")); // dismissed: the chip stays
        // A dismissed picker sends no request; the one request counted is the initial load.
        QCOMPARE(h.requestCount(purchasesPath), 1);

        testing::await(screen->selectPeriod(QStringLiteral("custom")));
        QCOMPARE(screen->period(), QStringLiteral("custom"));
        QVERIFY(screen->chips()->chip("custom")->isSelected());
        QCOMPARE(h.lastRequest(purchasesPath).queryValue("purchase_date__gte"), std::optional<QString>("2026-02-01"));
        QCOMPARE(h.lastRequest(purchasesPath).queryValue("purchase_date__lte"), std::optional<QString>("2026-02-28"));
        testing::await(screen->selectPeriod(QStringLiteral("custom"))); // the selected chip does nothing
        // Only two asks means the third selection never opened the picker.
        QCOMPARE(h.picker.askedRanges.size(), 2);
    }

    // Each low-stock row shows quantity as a share of its alert level: 5 of 10 is 50% and flagged
    // critical, while 6 of 10 is 60% and not. Levels are shown with one decimal.
    void inventoryRowsFollowTheirKinds()
    {
        ReportHarness h;
        setReport(h.fx.backend, stockPath, Json::parse(R"({
            "summary": {"total_products": 9, "low_stock": 2, "out_of_stock": 1, "total_stock_value": "125000"},
            "low_stock_items": [{"name": "Cola", "quantity": 5, "low_stock_alert": 10},
                                {"name": "Soap", "quantity": 6, "low_stock_alert": 10}],
            "movements": [{"product": "Rice", "type": "IN", "quantity": 5, "date": "2026-03-14"},
                          {"product": "Salt", "type": "damaged", "quantity": 2, "date": "2026-03-14"},
                          {"product": "Tea", "type": "transfer", "quantity": 1, "date": "2026-03-13"},
                          {"product": "Oil", "type": "adjustment", "quantity": 3, "date": "2026-03-13"}]})"));
        InventoryReportScreen *screen = openInventory(h);
        QWidget *content = screen->body()->content();
        QVERIFY(content);
        const QList<QWidget *> low = content->findChildren<QWidget *>(QStringLiteral("lowStockRow"));
        QCOMPARE(low.size(), 2);
        QVERIFY(low[0]->property("critical").toBool());
        QCOMPARE(low[0]->findChild<QLabel *>(QStringLiteral("lowStockShare"))->text(), QStringLiteral("50%"));
        QCOMPARE(low[0]->findChild<QLabel *>(QStringLiteral("lowStockLevels"))->text(),
                 QStringLiteral("Current: 5.0 • Alert: 10.0"));
        QVERIFY(!low[1]->property("critical").toBool());
        QCOMPARE(low[1]->findChild<QLabel *>(QStringLiteral("lowStockShare"))->text(), QStringLiteral("60%"));
        // Movements keep their order. Only IN gets a plus sign; every other kind here is shown as
        // negative. Known kinds get a label (Stock In, Transfer, Adjustment), and an unknown kind
        // such as damaged is shown as given.
        const QList<QWidget *> moves = content->findChildren<QWidget *>(QStringLiteral("movementRow"));
        QCOMPARE(moves.size(), 4);
        QStringList quantities, kinds;
        for (QWidget *row : moves) {
            quantities << row->findChild<QLabel *>(QStringLiteral("movementQuantity"))->text();
            // The kind label carries more text after a bullet, so only the part before the first
            // separator is compared.
            kinds << row->findChild<QLabel *>(QStringLiteral("movementKind"))->text().section(QStringLiteral(" • "), 0, 0);
        }
        QCOMPARE(quantities, QStringList({"+5.0", "-2.0", "-1.0", "-3.0"}));
        QCOMPARE(kinds, QStringList({"Stock In", "damaged", "Transfer", "Adjustment"}));
        // Negative quantities are drawn in red.
        QCOMPARE(moves[1]->findChild<QLabel *>(QStringLiteral("movementQuantity"))->palette().color(QPalette::WindowText),
                 QColor(AppColors::systemRed));
    }

    // Each quantity is compared against an alert of 3: 2 of 3 is 66.67%, rounded to 67%. Values
    // that are not finite numbers show 0%.
    void lowStockBadgeShowsAWholePercent_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two thirds") << R"("2")" << "67%";
        QTest::newRow("not a number") << R"("NaN")" << "0%";
        QTest::newRow("infinite") << R"("-Infinity")" << "0%";
    }

    void lowStockBadgeShowsAWholePercent()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, shown);
        ReportHarness h;
        // The quantity text, quotes included, is spliced in raw, so each row's value arrives as a
        // JSON string.
        setReport(h.fx.backend, stockPath,
                  Json::parse(QStringLiteral(R"({"low_stock_items": [{"name": "Cola", "quantity": %1, "low_stock_alert": 3}]})")
                                  .arg(quantity)
                                  .toStdString()));
        InventoryReportScreen *screen = openInventory(h);
        QWidget *content = screen->body()->content();
        QVERIFY(content);
        auto *badge = content->findChild<QLabel *>(QStringLiteral("lowStockShare"));
        QVERIFY(badge);
        QCOMPARE(badge->text(), shown);
    }

    // An empty object still gives four summary values, three counts and one money value, all zero.
    // No section headers appear because there are no lists.
    void anEmptyInventoryReportShowsZeros()
    {
        ReportHarness h;
        setReport(h.fx.backend, stockPath, Json::object());
        InventoryReportScreen *screen = openInventory(h);
        QWidget *content = screen->body()->content();
        QStringList values;
        for (QLabel *value : content->findChildren<QLabel *>(QStringLiteral("inventorySummaryValue")))
            values << value->text();
        QCOMPARE(values, QStringList({"0", "0", "0", "UGX 0"}));
        QVERIFY(!content->findChild<QWidget *>(QStringLiteral("sectionHeader")));
    }

    // The column count switches from 2 to 4 just above 600 pixels. At exactly 600, the first two
    // cards share a row and the third starts the next. Each card keeps a width-to-height ratio of
    // 1.5.
    void theSummaryGridHasTwoColumnsUpTo600Pixels()
    {
        QCOMPARE(InventoryReportScreen::summaryColumns(600), 2);
        QCOMPARE(InventoryReportScreen::summaryColumns(601), 4);
        ReportHarness h;
        setReport(h.fx.backend, stockPath, Json::object());
        InventoryReportScreen *screen = openInventory(h);
        QWidget *grid = screen->body()->content()->findChild<QWidget *>(QStringLiteral("inventorySummaryGrid"));
        // The grid is made 600 pixels wide and as tall as it asks to be at that width.
        grid->resize(600, grid->heightForWidth(600));
        const QList<QWidget *> cards = grid->findChildren<QWidget *>(QStringLiteral("inventorySummaryCard"));
        QCOMPARE(cards[1]->y(), cards[0]->y());
        QVERIFY(cards[2]->y() > cards[0]->y()); // the third card starts the second row
        QCOMPARE(cards[0]->width() / double(cards[0]->height()), 1.5);
    }

    // While a refresh is in flight, the old content stays on screen instead of the progress view.
    // It is replaced by a new content widget only after the answer arrives.
    void refreshKeepsTheReportUntilTheAnswer()
    {
        ReportHarness h;
        setReport(h.fx.backend, stockPath, Json{{"summary", {{"total_products", 9}}}});
        InventoryReportScreen *screen = openInventory(h);
        QWidget *before = screen->body()->content();
        h.fx.backend.scriptOnce("GET", stockPath, BackendReply::route().held());
        // The refresh button is taken to be the app bar's last tool button; the tooltip check
        // confirms it is the right one.
        QToolButton *refresh = screen->appBar()->findChildren<QToolButton *>().last();
        QCOMPARE(refresh->toolTip(), QStringLiteral("Refresh"));
        refresh->click();
        QTRY_COMPARE(h.fx.backend.heldRequestCount(), 1);
        QCOMPARE(screen->body()->shownView(), before);
        h.fx.backend.releaseHeldRequests();
        // The two requests are the initial load and the refresh.
        QTRY_COMPARE(h.requestCount(stockPath), 2);
        QTRY_VERIFY(screen->body()->content() != before);
    }

    // As on the purchase screen, an invalid-token reply leaves the inventory body on progress,
    // even after the provider has finished loading.
    void aTokenFailureOfTheInventoryShowsOnlyProgress()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", stockPath, BackendReply::detail(400, "Given token not valid for any token type"));
        auto *screen = h.openScreen<InventoryReportScreen>(QStringLiteral("/more/reports/inventory"));
        QTRY_COMPARE(h.requestCount(stockPath), 1);
        QTRY_VERIFY(!h.fx.container.read(inventoryReportProvider).value().isLoading());
        QCOMPARE(screen->body()->shownView(), screen->body()->progressView());
    }
};

TESOKA_TEST(StockReportsTest);
#include "StockReportsTest.moc"
