/*
 * Tests the product performance screen. It checks the single GET with the default thirty-day
 * range, cards grouped into "Top Performers" and "Needs Attention", sorting from a menu without
 * new requests, the empty state, and the error view with retry. performance(n) builds replies in
 * which revenue falls and profit rises with the product index, so sorting by revenue and by profit
 * give opposite orders. openPerformance waits until the body leaves its progress view, so each
 * test inspects a screen that has either content or an error.
 */
#include "ReportHarness.h"

#include "core/widgets/ErrorView.h"
#include "features/reports/screens/ReportValueBody.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QMenu>

// BackendReply is registered as a metatype so it can be a QTest data column in the error-view
// test.
Q_DECLARE_METATYPE(BackendReply)

namespace {

const char *const performancePath = "/reports/product_performance/";

// n products named P1..Pn with revenue falling and profit rising.
Json performance(int n, double totalRevenue = 0)
{
    Json products = Json::array();
    // Product Pi gets quantity i, revenue 1000 - i and profit 10·i; for example, P1 has revenue
    // 999, profit 10 and quantity 1.
    for (int i = 1; i <= n; ++i)
        products.push_back({{"id", i}, {"name", "P" + std::to_string(i)}, {"quantity_sold", i}, {"revenue", 1000 - i},
                            {"profit", i * 10}, {"profit_margin", 12.345}, {"transactions", 4}});
    // The top-level totals are set independently of the products, so a test can give a nonzero
    // total with an empty product list.
    return Json{{"total_revenue", totalRevenue}, {"total_profit", 0}, {"total_items_sold", 0}, {"products", products}};
}

ProductPerformanceScreen *openPerformance(ReportHarness &h)
{
    auto *screen = h.openScreen<ProductPerformanceScreen>(QStringLiteral("/more/reports/product-performance"));
    // A timeout only logs a warning and the screen is still returned, leaving the test's own
    // checks to report what went wrong.
    if (screen && !QTest::qWaitFor([screen] { return screen->body()->shownView() != screen->body()->progressView(); }))
        qWarning("the report did not load");
    return screen;
}

QStringList namesOf(const QList<reports::ProductPerformanceItem> &items)
{
    QStringList names;
    for (const auto &item : items)
        names << item.name;
    return names;
}

} // namespace

class ProductPerformanceScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensOnTheLast30DaysSortedByRevenue()
    {
        ReportHarness h;
        setReport(h.fx.backend, performancePath, performance(3));
        ProductPerformanceScreen *screen = openPerformance(h);
        QVERIFY(screen);
        // The default range runs from thirty days before the harness clock's day to that day, sent
        // as ISO dates and shown with abbreviated month names.
        QCOMPARE(h.lastQuery(performancePath),
                 (QList<QPair<QString, QString>>{{"start_date", "2026-02-13"}, {"end_date", "2026-03-15"}}));
        QCOMPARE(screen->rangeText(), QStringLiteral("Feb 13, 2026 - Mar 15, 2026"));
        QCOMPARE(screen->caption(), QStringLiteral("Sorted by Revenue"));
        // With the default revenue sort, the cards are numbered by rank and P1, the highest
        // revenue, comes first.
        QCOMPARE(screen->sectionCards("Top Performers"), QStringList({"#1 P1", "#2 P2", "#3 P3"}));
        const QWidget *card = screen->body()->content()->findChild<QWidget *>(QStringLiteral("productCard"));
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("productTransactions"))->text(),
                 QStringLiteral("Sold in 4 transactions"));
        QStringList metrics;
        for (const QLabel *value : card->findChildren<QLabel *>(QStringLiteral("metricValue")))
            metrics << value->text();
        // The first card's metrics come from P1: revenue 999, profit 10, quantity 1, and margin
        // 12.345 rounded to one decimal.
        QCOMPARE(metrics, QStringList({"UGX 999", "UGX 10", "1", "12.3%"}));
    }

    void sectionsFollowTheCount_data()
    {
        QTest::addColumn<int>("products");
        QTest::addColumn<QStringList>("top");
        QTest::addColumn<QStringList>("attention");
        // Five products fill the top section and leave "Needs Attention" empty.
        QTest::newRow("five") << 5 << QStringList({"#1 P1", "#2 P2", "#3 P3", "#4 P4", "#5 P5"}) << QStringList();
        // With six products, "Needs Attention" lists the five lowest by revenue, lowest first, so
        // P2 to P5 appear in both sections.
        QTest::newRow("six") << 6 << QStringList({"#1 P1", "#2 P2", "#3 P3", "#4 P4", "#5 P5"})
                             << QStringList({"#6 P6", "#5 P5", "#4 P4", "#3 P3", "#2 P2"});
    }
    void sectionsFollowTheCount()
    {
        QFETCH(int, products);
        QFETCH(QStringList, top);
        QFETCH(QStringList, attention);
        ReportHarness h;
        setReport(h.fx.backend, performancePath, performance(products));
        ProductPerformanceScreen *screen = openPerformance(h);
        QCOMPARE(screen->sectionCards("Top Performers"), top);
        QCOMPARE(screen->sectionCards("Needs Attention"), attention);
    }

    void sortingSendsNothing()
    {
        ReportHarness h;
        setReport(h.fx.backend, performancePath, performance(6));
        ProductPerformanceScreen *screen = openPerformance(h);
        const QList<QAction *> entries = screen->sortMenu()->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries[2]->text(), QStringLiteral("Sort by Profit"));
        // The third menu entry sorts by profit, descending; since profit rises with the index, the
        // top five become P6 down to P2.
        entries[2]->trigger();
        QCOMPARE(screen->caption(), QStringLiteral("Sorted by Profit"));
        QCOMPARE(screen->sectionCards("Top Performers"), QStringList({"#1 P6", "#2 P5", "#3 P4", "#4 P3", "#5 P2"}));
        entries[1]->trigger();
        QCOMPARE(screen->caption(), QStringLiteral("Sorted by Quantity Sold"));
        // Flushing the event queue first means a refetch posted by either sort change would have
        // been counted.
        QCoreApplication::processEvents();
        QCOMPARE(h.requestCount(performancePath), 1);
    }

    void equalValuesKeepTheReplysOrder()
    {
        // Only name and revenue are set; the other fields keep their defaults.
        reports::ProductPerformanceItem a, b, c;
        a.name = "A";
        a.revenue = 5;
        b.name = "B";
        b.revenue = 9;
        c.name = "C";
        c.revenue = 5;
        // The sort is descending and stable: A and C tie at revenue 5 and keep their input order
        // behind B's 9, whichever of them comes first.
        QCOMPARE(namesOf(ProductPerformanceScreen::sorted({a, b, c}, QStringLiteral("revenue"))),
                 QStringList({"B", "A", "C"}));
        QCOMPARE(namesOf(ProductPerformanceScreen::sorted({c, a, b}, QStringLiteral("revenue"))),
                 QStringList({"B", "C", "A"}));
    }

    void noProductsShowNoSalesDataWhateverTheTotals()
    {
        ReportHarness h;
        setReport(h.fx.backend, performancePath, performance(0, 5000));
        ProductPerformanceScreen *screen = openPerformance(h);
        // An empty product list yields the "noSalesData" widget even though total_revenue is 5000,
        // and no summary card is built.
        QCOMPARE(screen->body()->content()->objectName(), QStringLiteral("noSalesData"));
        QVERIFY(!screen->body()->content()->findChild<report_parts::SummaryCard *>());
    }

    void theErrorViewShowsTheFailuresOwnText_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("another success status")
            << BackendReply::empty(204) << "Exception: Failed to load product performance report";
        // Every failure gets the error view here, a text that mentions a token too.
        QTest::newRow("a text that mentions a token")
            << BackendReply::detail(400, "Given token not valid for any token type")
            << "Given token not valid for any token type";
    }

    void theErrorViewShowsTheFailuresOwnText()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, message);
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", performancePath, reply);
        ProductPerformanceScreen *screen = openPerformance(h);
        QCOMPARE(screen->body()->shownView(), screen->body()->errorView());
        // The title is the same for every failure; only the message carries the reply's text.
        QCOMPARE(screen->body()->errorView()->title(), QStringLiteral("Error loading report"));
        QCOMPARE(screen->body()->errorView()->message(), message);
        QTest::mouseClick(screen->body()->errorView()->retryButton(), Qt::LeftButton);
        // The scripted reply covers only the first request, so the retry is expected to produce a
        // second GET.
        QTRY_COMPARE(h.requestCount(performancePath), 2);
    }

    void aPickedRangeFetchesIt()
    {
        ReportHarness h;
        setReport(h.fx.backend, performancePath, performance(2));
        // The second answer, nullopt, stands for a dismissed picker.
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 7)}, std::nullopt};
        ProductPerformanceScreen *screen = openPerformance(h);
        testing::await(screen->pickRange());
        // The first pick must trigger a fetch with the picked bounds and update the range text.
        QTRY_COMPARE(h.requestCount(performancePath), 2);
        QCOMPARE(h.lastQuery(performancePath),
                 (QList<QPair<QString, QString>>{{"start_date", "2026-03-01"}, {"end_date", "2026-03-07"}}));
        QCOMPARE(screen->rangeText(), QStringLiteral("Mar 1, 2026 - Mar 7, 2026"));
        // The picker opens on the range in force before the pick, the default thirty-day window.
        QCOMPARE(h.picker.askedRanges[0].initialRange->start, QDate(2026, 2, 13));
        testing::await(screen->pickRange()); // dismissed: nothing changes
        QCOMPARE(screen->rangeText(), QStringLiteral("Mar 1, 2026 - Mar 7, 2026"));
    }
};

TESOKA_TEST(ProductPerformanceScreenTest);
#include "ProductPerformanceScreenTest.moc"
