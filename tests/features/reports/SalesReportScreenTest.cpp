/*
 * Covers SalesReportScreen through ReportHarness. It checks the filters the sales request carries
 * for each period chip, the custom range and the filter button, and that results are reused or
 * fetched again by filter and day. It also checks how report JSON becomes summary cards, category
 * shares and growth figures, and how server errors, token failures and pull-to-refresh show on
 * screen. Tests open the screen at its route, script the backend and the date picker, and pass
 * settled the running count of requests expected on the sales path before reading the screen.
 * setReport supplies replies as fixed JSON or as a callback per request.
 */
#include "ReportHarness.h"
#include "support/TestRunner.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/FilterChip.h"
#include "core/widgets/PullToRefresh.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/screens/ReportValueBody.h"

#include <QToolButton>

using namespace report_parts;
using Query = QList<QPair<QString, QString>>;

namespace {

// This is the backend path of the report, while the screen's own routes live under /more/reports.
const char *const salesPath = "/reports/sales/";

Json report(const char *text)
{
    return Json::parse(text);
}

// Looks a summary card up by accessible name inside the loaded content; returns null if none
// matches.
SummaryCard *card(SalesReportScreen *screen, const QString &name)
{
    for (auto *summary : screen->body()->content()->findChildren<SummaryCard *>()) {
        if (summary->accessibleName() == name)
            return summary;
    }
    return nullptr;
}

// Takes a chip value such as "custom" or "this_week", not its label.
void tapChip(SalesReportScreen *screen, const QString &value)
{
    QTest::mouseClick(screen->chips()->chip(value), Qt::LeftButton);
}

// Returns label texts in findChildren order, which tests compare against the order of rows in the
// report.
QStringList texts(QWidget *root, const QString &name)
{
    QStringList found;
    for (auto *label : root->findChildren<QLabel *>(name))
        found << label->text();
    return found;
}

} // namespace

class SalesReportScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The default period is today, so the first request sends period=today alone and the today
    // chip shows a check icon.
    void openingAsksForToday()
    {
        ReportHarness h;
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(screen);
        QVERIFY(h.settled(salesPath, 1, screen));
        QCOMPARE(h.lastQuery(salesPath), (Query{{"period", "today"}}));
        QVERIFY(screen->chips()->chip("today")->isSelected());
        QCOMPARE(screen->chips()->chip("today")->shownIcon(), QString("check"));
    }

    void customRangeIsSentAsDatesAndOpensTheBreakdownWithThem()
    {
        ReportHarness h;
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 15)}};
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        tapChip(screen, "custom");
        // The key of "custom" alone is watched until the picker answers.
        QVERIFY(h.settled(salesPath, 3, screen));
        // Three requests are today, custom with no dates while the picker is open, then the picked
        // dates with no period.
        QCOMPARE(h.lastQuery(salesPath), (Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-15"}}));
        QCOMPARE(h.picker.askedRanges.size(), 1);
        // The picker spans 1 January 2020 up to the clock's today, 15 March 2026, and has no
        // initial range the first time.
        QCOMPARE(h.picker.askedRanges[0].firstDate, QDate(2020, 1, 1));
        QCOMPARE(h.picker.askedRanges[0].lastDate, QDate(2026, 3, 15));
        QVERIFY(!h.picker.askedRanges[0].initialRange);
        QVERIFY(screen->chips()->chip("custom")->isSelected());

        // The breakdown link keeps period=custom and uses startDate and endDate, unlike the
        // request's snake_case keys.
        QTest::mouseClick(card(screen, "Total Sales"), Qt::LeftButton);
        QCOMPARE(h.router->location(),
                 QString("/more/reports/sales-breakdown?period=custom&startDate=2026-03-01&endDate=2026-03-15"));
    }

    void dismissedCustomAsksForThePeriodAlone()
    {
        // With no rangeAnswers queued, the picker returns nothing, so the period stays custom with
        // no dates and only period=custom is sent.
        ReportHarness h;
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        tapChip(screen, "custom");
        QVERIFY(h.settled(salesPath, 2, screen));
        QCOMPARE(h.lastQuery(salesPath), (Query{{"period", "custom"}}));
        QCOMPARE(screen->period(), QString("custom"));
        QVERIFY(screen->chips()->chip("custom")->isSelected());
        // The selected chip does nothing.
        tapChip(screen, "custom");
        QCOMPARE(h.picker.askedRanges.size(), 1);
        QCOMPARE(h.requestCount(salesPath), 2);
    }

    void filterPicksACustomRange()
    {
        ReportHarness h;
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 2), QDate(2026, 3, 4)}};
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        // The filter button opens the picker directly, so only one more request is made, with
        // dates and no period, and the selection moves to custom.
        QTest::mouseClick(screen->appBar()->findChild<QToolButton *>("filterButton"), Qt::LeftButton);
        QVERIFY(h.settled(salesPath, 2, screen));
        QCOMPARE(h.lastQuery(salesPath), (Query{{"start_date", "2026-03-02"}, {"end_date", "2026-03-04"}}));
        QVERIFY(screen->chips()->chip("custom")->isSelected());
        QVERIFY(!screen->chips()->chip("today")->isSelected());
    }

    void presetAfterACustomRangeKeepsTheRangeForThePicker()
    {
        ReportHarness h;
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 15)}};
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        tapChip(screen, "custom");
        // Four requests are today, custom alone, custom dates, then this_week. The preset sends
        // and links only its period, but the earlier range is offered back as the picker's initial
        // range.
        QVERIFY(h.settled(salesPath, 3, screen));
        tapChip(screen, "this_week");
        QVERIFY(h.settled(salesPath, 4, screen));
        QCOMPARE(h.lastQuery(salesPath), (Query{{"period", "this_week"}}));

        QTest::mouseClick(card(screen, "Profit"), Qt::LeftButton);
        QCOMPARE(h.router->location(), QString("/more/reports/profit-breakdown?period=this_week"));
        h.router->pop();
        QTest::mouseClick(card(screen, "Total Sales"), Qt::LeftButton);
        QCOMPARE(h.router->location(), QString("/more/reports/sales-breakdown?period=this_week"));
        h.router->pop();

        QTest::mouseClick(screen->appBar()->findChild<QToolButton *>("filterButton"), Qt::LeftButton);
        QCOMPARE(h.picker.askedRanges.size(), 2);
        QCOMPARE(h.picker.askedRanges[1].initialRange, (DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 15)}));
    }

    void todayOpenedOnTheNextDayIsFetchedAgain()
    {
        ReportHarness h;
        auto *first = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, first));
        // A second screen on the same today filter reuses the result, so the count stays at 1.
        auto *again = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, again));
        QCOMPARE(h.requestCount(salesPath), 1);

        // After the clock moves to 16 March, the same route shows progress first and fetches
        // again, so a today result is not reused across days.
        h.clock->set(QDateTime(QDate(2026, 3, 16), QTime(8, 0)));
        auto *nextDay = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QCOMPARE(nextDay->body()->shownView(), nextDay->body()->progressView());
        QVERIFY(h.settled(salesPath, 2, nextDay));
        QCOMPARE(h.lastQuery(salesPath), (Query{{"period", "today"}}));
    }

    void sectionsFollowTheReport()
    {
        ReportHarness h;
        // Empty top_products and category_data lists remove those sections instead of showing them
        // empty.
        setReport(h.fx.backend, "/reports/sales/", report(R"({"total_sales": 1000, "top_products": [], "category_data": []})"));
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        QWidget *view = screen->body()->content();
        QVERIFY(!view->findChild<QWidget *>("topProducts"));
        QVERIFY(!view->findChild<QWidget *>("salesByCategory"));
        QCOMPARE(card(screen, "Total Sales")->value(), QString("UGX 1,000"));
    }

    void categorySharesAndProducts()
    {
        ReportHarness h;
        setReport(h.fx.backend, "/reports/sales/", report(R"({
            "top_products": [{"name": "Rice", "quantity": 5, "revenue": 500}],
            "category_data": [{"name": "Food", "sales": 300, "count": 1}, {"name": "Drinks", "sales": 100, "count": 4}]})"));
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        QWidget *view = screen->body()->content();
        // Each share is the category's sales over the total, 300 / 400 = 75% and 100 / 400 = 25%.
        // Subtitles say "items" even for a count of 1, and the sold quantity has one decimal.
        QCOMPARE(texts(view, "shareText"), QStringList({"75%", "25%"}));
        QCOMPARE(texts(view, "shareSubtitle"), QStringList({"1 items", "4 items"}));
        const auto bars = view->findChildren<ShareBar *>();
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars[0]->fraction(), 0.75);
        QCOMPARE(texts(view, "productSold"), QStringList({"Sold: 5.0"}));
        QCOMPARE(texts(view, "positionBadge"), QStringList({"#1"}));
    }

    void zeroSalesShowEmptyShares()
    {
        ReportHarness h;
        setReport(h.fx.backend, "/reports/sales/", report(R"({
            "category_data": [{"name": "Food", "sales": 0}, {"name": "Drinks", "sales": 0}]})"));
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        QWidget *view = screen->body()->content();
        // A zero total gives 0% and empty bars rather than dividing by zero.
        QCOMPARE(texts(view, "shareText"), QStringList({"0%", "0%"}));
        for (auto *bar : view->findChildren<ShareBar *>())
            QCOMPARE(bar->fraction(), 0.0);
    }

    // fractionOf takes a percentage, clamps it to 0..1 and maps NaN and infinity to 0, not 1.
    void shareBarsStayInRange_data()
    {
        QTest::addColumn<double>("share");
        QTest::addColumn<double>("fraction");
        QTest::newRow("half") << 50.0 << 0.5;
        QTest::newRow("above 100") << 120.0 << 1.0;
        QTest::newRow("negative") << -5.0 << 0.0;
        QTest::newRow("not a number") << double(NAN) << 0.0;
        QTest::newRow("infinite") << double(INFINITY) << 0.0;
    }
    void shareBarsStayInRange()
    {
        QFETCH(double, share);
        QFETCH(double, fraction);
        QCOMPARE(ShareBar::fractionOf(share), fraction);
        QCOMPARE(wholePercent(NAN), QString("0%"));
    }

    // Growth is rounded to one decimal (-3.24 to -3.2, 12.46 to 12.5). Zero counts as rising, with
    // an up arrow and green text.
    void growthShowsItsSign_data()
    {
        QTest::addColumn<double>("growth");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("arrow");
        QTest::newRow("falling") << -3.24 << "-3.2%" << "arrowDown";
        QTest::newRow("flat") << 0.0 << "0.0%" << "arrowUp";
        QTest::newRow("rising") << 12.46 << "12.5%" << "arrowUp";
    }
    void growthShowsItsSign()
    {
        QFETCH(double, growth);
        QFETCH(QString, text);
        QFETCH(QString, arrow);
        ReportHarness h;
        setReport(h.fx.backend, "/reports/sales/", Json{{"sales_growth", growth}, {"profit_growth", 1}});
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        auto *growthCard = screen->body()->content()->findChildren<QWidget *>("growthCard").first();
        QCOMPARE(growthCard->findChild<QLabel *>("growthValue")->text(), text);
        QVERIFY(growthCard->findChild<QLabel *>(arrow));
        const QColor expected = growth < 0 ? AppColors::systemRed : AppColors::systemGreen;
        QCOMPARE(growthCard->findChild<QLabel *>("growthValue")->palette().color(QPalette::WindowText), expected);
    }

    void serverErrorOffersRetryOfTheSameKey()
    {
        ReportHarness h;
        // Only the first request gets the 500, so the retry is answered by the normal route. The
        // error's message is the failure's shown text, "Server error: 500".
        h.fx.backend.scriptOnce("GET", salesPath, BackendReply::json(500, Json::object()));
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QTRY_COMPARE(screen->body()->shownView(), screen->body()->errorView());
        ErrorView *error = screen->body()->errorView();
        QCOMPARE(error->title(), QString("Couldn't load the sales report"));
        QCOMPARE(error->message(), QString("Server error: 500"));
        QCOMPARE(error->retryButton()->text(), QString("Retry"));
        QTest::mouseClick(error->retryButton(), Qt::LeftButton);
        // The error stays until the answer.
        QCOMPARE(screen->body()->shownView(), screen->body()->errorView());
        QTRY_COMPARE(screen->body()->shownView(), screen->body()->content());
        QCOMPARE(h.requestCount(salesPath), 2);
        QCOMPARE(h.lastQuery(salesPath), (Query{{"period", "today"}}));
        QVERIFY(screen->chips());
    }

    void tokenFailureShowsOnlyProgress()
    {
        ReportHarness h;
        // This 400 detail puts the today entry of the provider into error, yet the screen stays on
        // progress and never creates an error view.
        h.fx.backend.scriptOnce("GET", salesPath, BackendReply::detail(400, "Given token not valid for any token type"));
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        // The fields are start, end and period, and they must match the screen's filter to reach
        // the same provider entry.
        const ReportFilters today{std::nullopt, std::nullopt, QString("today")};
        QTRY_VERIFY(h.fx.container.read(salesReportProvider, today).value().hasError());
        QCOMPARE(screen->body()->shownView(), screen->body()->progressView());
        QVERIFY(!screen->body()->errorView()); // never built
    }

    void refreshKeepsTheFiguresUntilTheAnswer()
    {
        ReportHarness h;
        int answers = 0;
        // Counting answers makes the first reply 1,000 and the next 2,000.
        setReport(h.fx.backend, "/reports/sales/", [&answers](const RecordedRequest &) {
            return Json{{"total_sales", 1000 * ++answers}};
        });
        auto *screen = h.openScreen<SalesReportScreen>("/more/reports/sales");
        QVERIFY(h.settled(salesPath, 1, screen));
        // Holding the next sales request keeps the refresh in flight, so the screen can be checked
        // before the answer comes.
        h.fx.backend.scriptOnce("GET", salesPath, BackendReply::route().held());
        testing::await(screen->pullToRefresh()->refresh());
        QTRY_COMPARE(h.fx.backend.heldRequestCount(), 1);
        // While the request is held, the previous figure stays visible.
        QCOMPARE(card(screen, "Total Sales")->value(), QString("UGX 1,000"));
        h.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(card(screen, "Total Sales")->value(), QString("UGX 2,000"));
    }
};

TESOKA_TEST(SalesReportScreenTest);
#include "SalesReportScreenTest.moc"
