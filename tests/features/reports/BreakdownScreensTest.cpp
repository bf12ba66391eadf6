/*
 * Qt Test cases for the sales and profit breakdown report screens, opened by route through
 * ReportHarness with a fixed clock and a scripted backend. Each test navigates with a query string
 * and waits until the screen settles after a given count of requests to its report path. It then
 * reads labels by objectName and compares the query the screen sent. The helpers fetch a label's
 * text or colour, and collect the sale cards among the list's visible rows.
 */
#include "ReportHarness.h"
#include "support/TestRunner.h"

#include "core/theme/AppColors.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QMouseEvent>

using Query = QList<QPair<QString, QString>>;

namespace {

// Report endpoints used to script replies, count requests and read the last query sent.
const char *const salesPath = "/reports/sales_breakdown/";
const char *const profitPath = "/reports/profit_breakdown/";

QString labelText(QWidget *root, const char *name)
{
    auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Keeps only rows named "saleBreakdownCard" among those visibleRows returns, skipping any other
// row kinds in the list.
QList<QWidget *> cards(SalesBreakdownScreen *screen)
{
    QList<QWidget *> found;
    for (QWidget *row : screen->list()->visibleRows()) {
        if (row->objectName() == QLatin1String("saleBreakdownCard"))
            found << row;
    }
    return found;
}

// Reads the palette's WindowText role, where the screen's label colour is checked.
QColor textColor(QWidget *label)
{
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class BreakdownScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fixed day 2026-03-11 is a Wednesday, so this_week runs from Monday 03-09 to today; on a
    // Monday, or on the 1st for this_month, the range is one day. Two dates override the period
    // and drop it from the query. A single date is ignored, custom alone falls back to today, and
    // unparsable dates are forwarded verbatim.
    void rangesFollowThePeriod_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("query");
        QTest::addColumn<Query>("sent");
        QTest::addColumn<QString>("badge");
        const QDate wednesday(2026, 3, 11);
        QTest::newRow("no query") << wednesday << "" << Query{{"start_date", "2026-03-11"}, {"end_date", "2026-03-11"}, {"period", "today"}} << "Today";
        QTest::newRow("week on a Wednesday") << wednesday << "?period=this_week"
                                             << Query{{"start_date", "2026-03-09"}, {"end_date", "2026-03-11"}, {"period", "this_week"}} << "This Week";
        QTest::newRow("week on a Monday") << QDate(2026, 3, 9) << "?period=this_week"
                                          << Query{{"start_date", "2026-03-09"}, {"end_date", "2026-03-09"}, {"period", "this_week"}} << "This Week";
        QTest::newRow("month on the 1st") << QDate(2026, 3, 1) << "?period=this_month"
                                          << Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-01"}, {"period", "this_month"}} << "This Month";
        QTest::newRow("dates win over the period") << wednesday << "?period=this_month&startDate=2026-03-01&endDate=2026-03-15"
                                                   << Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-15"}} << "Mar 1 - Mar 15, 2026";
        QTest::newRow("one date is ignored") << wednesday << "?period=this_month&startDate=2026-03-05"
                                             << Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-11"}, {"period", "this_month"}} << "This Month";
        QTest::newRow("custom alone is today") << wednesday << "?period=custom"
                                               << Query{{"start_date", "2026-03-11"}, {"end_date", "2026-03-11"}, {"period", "custom"}} << "custom";
        QTest::newRow("dates that do not parse") << wednesday << "?startDate=soon&endDate=later"
                                                 << Query{{"start_date", "soon"}, {"end_date", "later"}} << "soon - later";
    }
    void rangesFollowThePeriod()
    {
        QFETCH(QDate, today);
        QFETCH(QString, query);
        QFETCH(Query, sent);
        QFETCH(QString, badge);
        // The harness clock is set to 9:30 on the row's date, so the ranges depend only on the
        // row.
        ReportHarness h(QDateTime(today, QTime(9, 30)));
        auto *sales = h.openScreen<SalesBreakdownScreen>("/more/reports/sales-breakdown" + query);
        QVERIFY(sales);
        QVERIFY(h.settled(salesPath, 1, sales));
        QCOMPARE(h.lastQuery(salesPath), sent);
        QCOMPARE(labelText(sales->body()->content(), "periodBadge"), badge);

        // The profit screen gets the same query and must derive the same range and badge.
        auto *profit = h.openScreen<ProfitBreakdownScreen>("/more/reports/profit-breakdown" + query);
        QVERIFY(h.settled(profitPath, 1, profit));
        QCOMPARE(h.lastQuery(profitPath), sent);
        QCOMPARE(labelText(profit->body()->content(), "periodBadge"), badge);
        // With no transactions the count line still names the period from the badge.
        QCOMPARE(labelText(profit->body()->content(), "countLine"), "0 transactions in " + badge);
    }

    void saleCardsShowTheirSale()
    {
        // Far from UTC, so a zoned time shown in local time would read another hour.
        const struct ZoneScope {
            // The destructor unsets TZ when the test ends, even if a comparison returns early.
            ZoneScope() { qputenv("TZ", "Pacific/Auckland"); }
            ~ZoneScope() { qunsetenv("TZ"); }
        } zone;
        ReportHarness h;
        // Three sales test fallbacks: the first has both times, the second has an empty id and a
        // time with no zone, and the third has a numeric id, "Paid" capitalised, 0 items and an
        // unparsable time.
        setReport(h.fx.backend, salesPath, Json::parse(R"({"total_sales": 4500, "sales_count": 3, "sales": [
            {"id": "s-1", "invoice_number": "INV-1", "total": 1500, "payment_status": "partial", "items_count": 1,
             "created_at": "2026-03-01T07:05:00Z", "sale_date": "2026-02-01T00:00:00Z"},
            {"id": "", "invoice_number": "INV-2", "payment_status": "paid", "items_count": 3, "sale_date": "2026-03-02T16:45:00"},
            {"id": 7, "payment_status": "Paid", "items_count": 0, "created_at": "yesterday"}]})"));
        auto *screen = h.openScreen<SalesBreakdownScreen>("/more/reports/sales-breakdown");
        QVERIFY(h.settled(salesPath, 1, screen));
        QCOMPARE(labelText(screen->body()->content(), "summaryTotal"), QString("UGX 4,500"));
        QCOMPARE(labelText(screen->body()->content(), "summaryCount"), QString("3 transactions"));
        const auto shown = cards(screen);
        QCOMPARE(shown.size(), 3);
        // Only the exact lowercase "paid" uses the statusPaid label; "Paid" falls to statusOther,
        // and both are shown uppercase.
        QCOMPARE(labelText(shown[0], "statusOther"), QString("PARTIAL"));
        QCOMPARE(labelText(shown[1], "statusPaid"), QString("PAID"));
        QCOMPARE(labelText(shown[2], "statusOther"), QString("PAID"));
        // created_at is preferred over sale_date, and 07:05Z reads 7:05 AM even in Auckland, so
        // the time is shown as written, not converted.
        QCOMPARE(labelText(shown[0], "saleTime"), QString("Mar 1, 2026 • 7:05 AM"));
        QCOMPARE(labelText(shown[1], "saleTime"), QString("Mar 2, 2026 • 4:45 PM"));
        // An unparsable time hides the time label, and a count of 0 hides the items label.
        QVERIFY(!shown[2]->findChild<QLabel *>("saleTime")->isVisibleTo(shown[2]));
        QCOMPARE(labelText(shown[0], "itemsCount"), QString("1 item"));
        QCOMPARE(labelText(shown[1], "itemsCount"), QString("3 items"));
        QVERIFY(!shown[2]->findChild<QLabel *>("itemsCount")->isVisibleTo(shown[2]));
        // With no invoice the card shows N/A, and the customer falls back to a walk-in label.
        QCOMPARE(labelText(shown[2], "invoice"), QString("N/A"));
        QCOMPARE(labelText(shown[2], "customer"), QString("Walk-in Customer"));

        // The card with an empty id does not navigate; the card with id s-1 opens its receipt
        // route.
        QTest::mouseClick(shown[1], Qt::LeftButton);
        QCOMPARE(h.router->location(), QString("/more/reports/sales-breakdown"));
        QTest::mouseClick(shown[0], Qt::LeftButton);
        QCOMPARE(h.router->location(), QString("/receipt/s-1"));
    }

    void emptyPeriodSaysSo()
    {
        ReportHarness h;
        auto *screen = h.openScreen<SalesBreakdownScreen>("/more/reports/sales-breakdown");
        QVERIFY(h.settled(salesPath, 1, screen));
        // A period with no sales shows the noSales block and a count of 0.
        QVERIFY(screen->body()->content()->findChild<QWidget *>("noSales"));
        QCOMPARE(labelText(screen->body()->content(), "noSalesText"), QString("No sales in this period"));
        QCOMPARE(labelText(screen->body()->content(), "summaryCount"), QString("0 transactions"));
    }

    void errorsOfBothBreakdowns()
    {
        ReportHarness h;
        // The sales error shows the server's detail, while a 204 with no body gives the profit
        // screen a generic message.
        h.fx.backend.scriptOnce("GET", salesPath, BackendReply::detail(400, "Bad range"));
        h.fx.backend.scriptOnce("GET", profitPath, BackendReply::empty(204));
        auto *sales = h.openScreen<SalesBreakdownScreen>("/more/reports/sales-breakdown");
        QTRY_COMPARE(sales->body()->shownView(), sales->body()->errorView());
        QCOMPARE(sales->body()->errorView()->title(), QString("Error loading sales"));
        QCOMPARE(sales->body()->errorView()->message(), QString("Bad range"));
        // On error the body has no content widget.
        QVERIFY(!sales->body()->content());
        auto *profit = h.openScreen<ProfitBreakdownScreen>("/more/reports/profit-breakdown");
        QTRY_COMPARE(profit->body()->shownView(), profit->body()->errorView());
        QCOMPARE(profit->body()->errorView()->title(), QString("Error loading data"));
        QCOMPARE(profit->body()->errorView()->message(), QString("Failed to load profit breakdown report"));
        QTest::mouseClick(profit->body()->errorView()->retryButton(), Qt::LeftButton);
        // Retry sends a second profit request only; the sales count stays at 1.
        QVERIFY(h.settled(profitPath, 2, profit));
        QCOMPARE(h.requestCount(salesPath), 1);
    }

    void profitCalculationShowsLossesInRed()
    {
        ReportHarness h;
        setReport(h.fx.backend, profitPath, Json::parse(R"({"total_sales": 1000, "total_cogs": 1200, "total_profit": -200,
            "profit_margin": 12.345, "sales_count": 1,
            "sales": [{"id": 1, "total": 1000, "cogs": 1200, "profit": -200, "profit_margin": 12.345,
                       "created_at": "2026-03-01T07:05:00Z"}]})"));
        auto *screen = h.openScreen<ProfitBreakdownScreen>("/more/reports/profit-breakdown");
        QVERIFY(h.settled(profitPath, 1, screen));
        QWidget *view = screen->body()->content();
        // COGS is shown as a deduction with "- " before the amount, and a negative profit reads
        // "-UGX 200" in red.
        QCOMPARE(labelText(view, "totalCogs"), QString("- UGX 1,200"));
        QCOMPARE(labelText(view, "grossProfit"), QString("-UGX 200"));
        QCOMPARE(textColor(view->findChild<QLabel *>("grossProfit")), AppColors::systemRed);
        // The summary margin 12.345 keeps one decimal (12.3%), while the card rounds it to 12% and
        // omits the year from its time.
        QCOMPARE(labelText(view, "profitMargin"), QString("12.3% margin"));
        QWidget *saleCard = view->findChild<QWidget *>("saleProfitCard");
        QVERIFY(saleCard);
        QCOMPARE(labelText(saleCard, "margin"), QString("12%"));
        QCOMPARE(labelText(saleCard, "profit"), QString("-UGX 200"));
        QCOMPARE(textColor(saleCard->findChild<QLabel *>("profit")), AppColors::systemRed);
        QCOMPARE(labelText(saleCard, "saleTime"), QString("Mar 1, 7:05 AM"));
        // The count line uses "transactions" even for 1, with the default Today period.
        QCOMPARE(labelText(view, "countLine"), QString("1 transactions in Today"));
    }
};

TESOKA_TEST(BreakdownScreensTest);
#include "BreakdownScreensTest.moc"
