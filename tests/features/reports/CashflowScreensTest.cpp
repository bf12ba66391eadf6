/*
 * Drives the cash-flow report screen and the timeline screen it opens through ReportHarness, which
 * opens a screen by route, serves scripted backend replies and records each request. Most tests
 * seed a reply with setReport or scriptOnce, open a screen, wait until it settles, then read its
 * widgets and the recorded queries. The report fetches on open, on refresh and on each picked
 * range, and its cards and sections push a timeline whose filter key carries the report's dates
 * and an optional flow type. The default-harness expectations take 2026-03-15 as today, so the
 * 30-day default starts on 2026-02-13.
 */
#include "ReportHarness.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "core/widgets/SnackBar.h"
#include "features/reports/screens/CashflowReportParts.h"
#include "features/reports/screens/LedgerRow.h"
#include "features/reports/screens/RangeTotalCard.h"
#include "features/reports/screens/ReportValueBody.h"
#include "support/TestRunner.h"

#include <QToolButton>

// Registers these types with Qt's metatype system so QTest::addColumn and QFETCH can carry them as
// data-driven columns.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(BackendReply)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Report endpoint as the harness records it; requestCount, lastQuery and lastRequest look requests
// up by this exact path, trailing slash included.
const char *const cashflowPath = "/reports/cashflow/";
// Timeline endpoint, kept apart from the report's so each screen's fetches are counted separately.
const char *const timelinePath = "/reports/cashflow_timeline/";

// Builds a report reply whose summary matches its single inflow and outflow lines, e.g.
// cashflow(1000, 400, 600) gives sales of 1000 over 3 and expenses of 400 over 2; the net is
// passed in, not computed.
Json cashflow(double inflow, double outflow, double net)
{
    return Json{{"summary", {{"total_inflow", inflow}, {"total_outflow", outflow}, {"net_cash_flow", net}}},
                {"inflows", {{"sales", {{"total", inflow}, {"count", 3}}}}},
                {"outflows", {{"expenses", {{"total", outflow}, {"count", 2}}}}}};
}

// The report answered by its start date: March's figures, else April's.
Json byMonth(const RecordedRequest &request)
{
    // A request with no start_date falls back to an empty string, which does not start with
    // 2026-04, so it gets March's figures.
    const bool april = request.queryValue("start_date").value_or(QString()).startsWith("2026-04");
    return april ? cashflow(4000, 400, 3600) : cashflow(3000, 300, 2700);
}

// Waits with QTest's default timeout until loading ends and returns false on timeout, so callers
// wrap it in QVERIFY instead of reading a half-loaded screen.
bool idle(CashflowReportScreen *screen)
{
    return QTest::qWaitFor([screen] { return !screen->isLoading(); });
}

// Keeps only the LedgerRow widgets among the visible rows, skipping the total card and other row
// widgets, so index 0 is the first movement.
QList<LedgerRow *> movementRows(CashflowTimelineScreen *screen)
{
    QList<LedgerRow *> rows;
    for (QWidget *row : screen->list()->visibleRows()) {
        if (auto *ledger = qobject_cast<LedgerRow *>(row))
            rows << ledger;
    }
    return rows;
}

// The total card is a child of the list, so callers first wait until list() exists.
RangeTotalCard *summaryOf(CashflowTimelineScreen *screen)
{
    return screen->list()->findChild<RangeTotalCard *>();
}

} // namespace

// The cash-flow report, which fetches for itself, and the timeline it opens.
class CashflowScreensTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // 2026-03-15 minus 30 days is 2026-02-13; the query must send start_date before end_date, and
    // the label spells both ends with month names.
    void theReportAsksForTheLast30Days()
    {
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath, cashflow(1000, 400, 600));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(screen);
        QVERIFY(idle(screen));
        QCOMPARE(h.lastQuery(cashflowPath),
                 (QList<QPair<QString, QString>>{{"start_date", "2026-02-13"}, {"end_date", "2026-03-15"}}));
        QCOMPARE(screen->shownView(), QStringLiteral("report"));
        QCOMPARE(screen->rangeText(), QStringLiteral("Feb 13, 2026 - Mar 15, 2026"));
        QCOMPARE(screen->summaryCard("Total Inflow")->amountText(), QStringLiteral("UGX 1,000"));
        QCOMPARE(screen->summaryCard("Total Outflow")->color(), QColor(AppColors::systemRed));
    }

    // Zero counts as positive, so it gets green and the rising icon; a negative net puts the minus
    // before the currency.
    void theNetTileIsGreenFromZero_data()
    {
        QTest::addColumn<double>("net");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("green");
        QTest::newRow("zero") << 0.0 << "UGX 0" << true;
        QTest::newRow("negative") << -700.0 << "-UGX 700" << false;
        QTest::newRow("positive") << 5.0 << "UGX 5" << true;
    }
    void theNetTileIsGreenFromZero()
    {
        QFETCH(double, net);
        QFETCH(QString, amount);
        QFETCH(bool, green);
        ReportHarness h;
        // The outflow is 100 - net so inflow minus outflow equals the net, e.g. net -700 gives an
        // outflow of 800.
        setReport(h.fx.backend, cashflowPath, cashflow(100, 100 - net, net));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));
        cashflow_detail::SummaryCard *tile = screen->summaryCard("Net Cash Flow");
        QVERIFY(tile);
        QCOMPARE(tile->amountText(), amount);
        QCOMPARE(tile->color(), QColor(green ? AppColors::systemGreen : AppColors::systemRed));
        QCOMPARE(tile->icon(), green ? QStringLiteral("trending_up") : QStringLiteral("trending_down"));
    }

    // The reply has only outflows, with no summary and no expenses entry: Expenses still shows UGX
    // 0 (0), and with both keys present the Purchases line takes supplier_orders' 200 and 1, not
    // purchases' 300 and 2.
    void purchasesAreTheSupplierOrdersWhenBothAreSent()
    {
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath,
                  Json::parse(R"({"outflows": {"supplier_orders": {"total": 200, "count": 1},
                                              "purchases": {"total": 300, "count": 2}}})"));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));
        QCOMPARE(screen->section("Cash Outflows")->lineTexts(),
                 QStringList({"Expenses: UGX 0 (0)", "Purchases: UGX 200 (1)"}));
    }

    // Each failure maps to its own snack text; a token failure shows no snack at all, which the
    // empty expected text stands for.
    void aFailedReloadKeepsTheEarlierFigures_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("snack"); // empty: none
        QTest::newRow("server error") << BackendReply::json(500, Json::object())
                                      << "Error loading report: Server error. Please try again later.";
        QTest::newRow("a summary that is a list") << BackendReply::json(200, Json{{"summary", Json::array()}})
                                                  << "Error loading report: Invalid data format received.";
        QTest::newRow("a token failure") << BackendReply::detail(400, "Given token not valid for any token type")
                                         << QString();
    }
    // A reload that fails after a good first load keeps the report view and its figures and only
    // adds a snack. scriptOnce overrides just the next GET, so a count of 2 proves refresh really
    // sent its request.
    void aFailedReloadKeepsTheEarlierFigures()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, snack);
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath, cashflow(1000, 400, 600));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));

        h.fx.backend.scriptOnce("GET", cashflowPath, reply);
        testing::await(screen->refresh());
        QCOMPARE(h.requestCount(cashflowPath), 2);
        QCOMPARE(screen->shownView(), QStringLiteral("report"));
        QCOMPARE(screen->summaryCard("Total Inflow")->amountText(), QStringLiteral("UGX 1,000"));
        SnackBar *bar = SnackBar::current(h.window.get());
        if (snack.isEmpty()) {
            QVERIFY(!bar);
        } else {
            QVERIFY(bar);
            QCOMPARE(bar->text(), snack);
            QCOMPARE(bar->background(), AppTheme::errorColor);
        }
    }

    // With no earlier figures to keep, a failed first load falls to the empty view, still with a
    // snack.
    void aFailedFirstLoadShowsNoData()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", cashflowPath, BackendReply::json(500, Json::object()));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));
        QCOMPARE(screen->shownView(), QStringLiteral("empty"));
        QVERIFY(SnackBar::current(h.window.get()));
    }

    // March loads, then April fails: the April request is still sent, yet the label and totals
    // stay March's, so the range shown always matches the figures shown. The timeline opened
    // afterwards must then carry March's dates too.
    void aFailedNewRangeGoesBackToTheRangeOfTheFigures()
    {
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath, byMonth);
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 31)},
                                 DatePicker::Range{QDate(2026, 4, 1), QDate(2026, 4, 30)}};
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));
        testing::await(screen->pickRange());
        QCOMPARE(screen->rangeText(), QStringLiteral("Mar 01, 2026 - Mar 31, 2026"));
        // The picker offers ranges starting no earlier than 2020-01-01.
        QCOMPARE(h.picker.askedRanges.last().firstDate, QDate(2020, 1, 1));

        h.fx.backend.scriptOnce("GET", cashflowPath, BackendReply::json(500, Json::object()));
        testing::await(screen->pickRange());
        QCOMPARE(h.lastRequest(cashflowPath).queryValue("start_date"), std::optional<QString>("2026-04-01"));
        QVERIFY(SnackBar::current(h.window.get()));
        QCOMPARE(screen->rangeText(), QStringLiteral("Mar 01, 2026 - Mar 31, 2026"));
        QCOMPARE(screen->summaryCard("Total Inflow")->amountText(), QStringLiteral("UGX 3,000"));

        // "Total Outflow" opens the outflows of March.
        QTest::mouseClick(screen->summaryCard("Total Outflow"), Qt::LeftButton);
        auto *timeline = qobject_cast<CashflowTimelineScreen *>(h.router->currentPage());
        QVERIFY(timeline);
        QCOMPARE(timeline->appBar()->title(), QStringLiteral("Cash Outflows"));
        // The key holds ISO dates and the flow type of the tapped card.
        QCOMPARE(timeline->key(), (CashflowTimelineFilters{"2026-03-01", "2026-03-31", QStringLiteral("outflow")}));
        QTRY_COMPARE(h.requestCount(timelinePath), 1);
        QCOMPARE(h.lastQuery(timelinePath), (QList<QPair<QString, QString>>{
                                                {"start_date", "2026-03-01"}, {"end_date", "2026-03-31"}, {"type", "outflow"}}));
        QTRY_VERIFY(timeline->list());
        QCOMPARE(summaryOf(timeline)->title(), QStringLiteral("Total Outflow"));
        // A timeline filtered to one flow has no quickStats boxes.
        QVERIFY(!timeline->list()->findChild<QWidget *>(QStringLiteral("quickStats")));
    }

    // The opening request is held while a picked April range loads and lands. Releasing the held
    // March reply afterwards must change nothing: range, figures and loading state stay April's,
    // so a reply to a superseded request is dropped.
    void onlyTheLatestLoadLands()
    {
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath, byMonth);
        h.fx.backend.scriptOnce("GET", cashflowPath, BackendReply::route().held());
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 4, 1), QDate(2026, 4, 30)}};
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        // Waits until the opening request is really held, so the April request is the later one.
        QTRY_COMPARE(h.fx.backend.heldRequestCount(), 1);
        testing::await(screen->pickRange());
        QCOMPARE(screen->summaryCard("Total Inflow")->amountText(), QStringLiteral("UGX 4,000"));

        h.fx.backend.releaseHeldRequests();
        // The released answer arrives before that of a request sent after it.
        testing::await(h.fx.client().get(QStringLiteral("/reports/stock/")));
        QVERIFY(!screen->isLoading());
        QCOMPARE(screen->rangeText(), QStringLiteral("Apr 01, 2026 - Apr 30, 2026"));
        QCOMPARE(screen->summaryCard("Total Inflow")->amountText(), QStringLiteral("UGX 4,000"));
    }

    // The net card opens the timeline with no type, so both flows show; the Total Inflow card
    // opens the same type as the inflow section.
    void theNetAndTheSectionsOpenTheirTimelines_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<std::optional<QString>>("type");
        QTest::newRow("net") << "Net Cash Flow" << std::optional<QString>();
        QTest::newRow("inflows") << "Cash Inflows" << std::optional<QString>("inflow");
        QTest::newRow("outflows") << "Cash Outflows" << std::optional<QString>("outflow");
        QTest::newRow("total inflow") << "Total Inflow" << std::optional<QString>("inflow");
    }
    void theNetAndTheSectionsOpenTheirTimelines()
    {
        QFETCH(QString, target);
        QFETCH(std::optional<QString>, type);
        ReportHarness h;
        setReport(h.fx.backend, cashflowPath, cashflow(1000, 400, 600));
        auto *screen = h.openScreen<CashflowReportScreen>(QStringLiteral("/more/reports/cashflow"));
        QVERIFY(idle(screen));
        // The net and totals are summary cards while Cash Inflows and Cash Outflows are sections,
        // so both lookups are tried.
        QWidget *tapped = screen->summaryCard(target);
        if (!tapped)
            tapped = screen->section(target);
        QVERIFY(tapped);
        QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(10, 10));
        auto *timeline = qobject_cast<CashflowTimelineScreen *>(h.router->currentPage());
        QVERIFY(timeline);
        QCOMPARE(timeline->key(), (CashflowTimelineFilters{"2026-02-13", "2026-03-15", type}));
        h.router->pop();
        QCOMPARE(h.router->currentPage(), screen); // back to the report as it was
    }

    // Only the untyped timeline shows the sign footnote and the quickStats boxes; the literal type
    // all keeps the untyped title and card but drops both, and the net appears without its minus
    // sign.
    void theTimelineFollowsItsType_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("cardTitle");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("footnote");
        QTest::addColumn<bool>("boxes");
        QTest::addColumn<bool>("green");
        // Inflow 300, outflow 1000: a net of -700.
        QTest::newRow("all movements") << "" << "Cashflow Timeline" << "Net Cash Flow" << "UGX 700"
                                       << "Negative cashflow" << true << false;
        QTest::newRow("another word") << "&type=all" << "Cashflow Timeline" << "Net Cash Flow" << "UGX 700" << ""
                                      << false << false;
        QTest::newRow("inflows") << "&type=inflow" << "Cash Inflows" << "Total Inflow" << "UGX 300" << "" << false
                                 << false;
        QTest::newRow("outflows") << "&type=outflow" << "Cash Outflows" << "Total Outflow" << "UGX 1,000" << "" << false
                                  << false;
    }
    void theTimelineFollowsItsType()
    {
        QFETCH(QString, query);
        QFETCH(QString, title);
        QFETCH(QString, cardTitle);
        QFETCH(QString, amount);
        QFETCH(QString, footnote);
        QFETCH(bool, boxes);
        QFETCH(bool, green);
        ReportHarness h;
        setReport(h.fx.backend, timelinePath, Json{{"total_inflow", 300}, {"total_outflow", 1000}, {"items", Json::array()}});
        auto *screen = h.openScreen<CashflowTimelineScreen>(
            QStringLiteral("/more/reports/cashflow-timeline?startDate=2026-03-01&endDate=2026-03-31") + query);
        QVERIFY(screen);
        QTRY_VERIFY(screen->list());
        QCOMPARE(screen->appBar()->title(), title);
        RangeTotalCard *card = summaryOf(screen);
        QCOMPARE(card->title(), cardTitle);
        QCOMPARE(card->amount(), amount);
        QCOMPARE(card->footnote(), footnote);
        QCOMPARE(card->rangeLabel(), QStringLiteral("Mar 1 - Mar 31, 2026"));
        QCOMPARE(card->color(), QColor(green ? AppColors::systemGreen : AppColors::systemRed));
        QCOMPARE(screen->list()->findChild<QWidget *>(QStringLiteral("quickStats")) != nullptr, boxes);
        // mid(6) strips the six characters of &type=, so typed rows expect their type sent as
        // given, all included, and the untyped row expects no type parameter.
        QCOMPARE(h.lastRequest(timelinePath).queryValue("type"),
                 query.isEmpty() ? std::optional<QString>() : std::optional<QString>(query.mid(6)));
        // An empty items list shows the noTransactions placeholder.
        QVERIFY(screen->list()->findChild<QWidget *>(QStringLiteral("noTransactions")));
    }

    // 500 in and 500 out give a net of 0, counted as positive; with no query the key falls back to
    // the default range and no type.
    void aZeroNetIsPositive()
    {
        ReportHarness h;
        setReport(h.fx.backend, timelinePath, Json{{"total_inflow", 500}, {"total_outflow", 500}});
        auto *screen = h.openScreen<CashflowTimelineScreen>(QStringLiteral("/more/reports/cashflow-timeline"));
        QTRY_VERIFY(screen->list());
        QCOMPARE(screen->key(), (CashflowTimelineFilters{"2026-02-13", "2026-03-15", std::nullopt}));
        QCOMPARE(summaryOf(screen)->footnote(), QStringLiteral("Positive cashflow"));
        QCOMPARE(summaryOf(screen)->color(), QColor(AppColors::systemGreen));
    }

    // An inflow gets a plus sign, its type upper-cased as badge and its date appended to the
    // subtitle; a movement with no date shows its subtitle alone; a refund gets the swap_vert
    // icon.
    void movementsShowTheirSideTypeAndTime()
    {
        ReportHarness h;
        setReport(h.fx.backend, timelinePath, Json::parse(R"({"total_inflow": 1200, "total_outflow": 500, "items": [
            {"type": "sale", "flow": "inflow", "amount": 1200, "title": "INV-1", "subtitle": "Cash sale",
             "date": "2026-03-01T07:05:00Z"},
            {"type": "expense", "flow": "outflow", "amount": 500, "title": "Fuel", "subtitle": "Transport"},
            {"type": "refund", "flow": "Inflow", "amount": 20, "title": "R-1", "subtitle": "Returned",
             "date": "2026-03-02T09:30:00"}]})"));
        auto *screen = h.openScreen<CashflowTimelineScreen>(QStringLiteral("/more/reports/cashflow-timeline"));
        QTRY_VERIFY(screen->list());
        const QList<LedgerRow *> rows = movementRows(screen);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0]->entry().amount, QStringLiteral("+UGX 1,200"));
        QCOMPARE(rows[0]->entry().subtitle, QStringLiteral("Cash sale • Mar 1, 7:05 AM"));
        QCOMPARE(rows[0]->entry().icon, QStringLiteral("point_of_sale"));
        QCOMPARE(rows[0]->entry().badge, QStringLiteral("SALE"));
        QCOMPARE(rows[1]->entry().amount, QStringLiteral("-UGX 500"));
        QCOMPARE(rows[1]->entry().color, QColor(AppColors::systemRed));
        QCOMPARE(rows[1]->entry().subtitle, QStringLiteral("Transport"));
        QCOMPARE(rows[2]->entry().icon, QStringLiteral("swap_vert"));
        QCOMPARE(rows[2]->entry().badge, QStringLiteral("REFUND"));
        QCOMPARE(rows[2]->entry().amount, QStringLiteral("-UGX 20")); // only "inflow" exactly is money in
        QCOMPARE(rows[2]->entry().subtitle, QStringLiteral("Returned • Mar 2, 9:30 AM"));
        // The count label counts every movement in the reply, here 3.
        const auto count = screen->list()->findChild<QLabel *>(QStringLiteral("timelineCount"));
        QCOMPARE(count->text(), QStringLiteral("3 transactions"));
    }

    // The first fetch fails once, so retry gets the default reply; it must resend exactly the
    // first query, type included, and then build the list.
    void retryAsksForTheSameKey()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", timelinePath, BackendReply::json(500, Json::object()));
        auto *screen = h.openScreen<CashflowTimelineScreen>(
            QStringLiteral("/more/reports/cashflow-timeline?startDate=2026-03-01&endDate=2026-03-31&type=inflow"));
        QTRY_COMPARE(screen->body()->shownView(), screen->body()->errorView());
        QCOMPARE(screen->body()->errorView()->title(), QStringLiteral("Error loading data"));
        const auto first = h.lastQuery(timelinePath);
        QTest::mouseClick(screen->body()->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(h.requestCount(timelinePath), 2);
        QCOMPARE(h.lastQuery(timelinePath), first);
        QTRY_VERIFY(screen->list());
    }
};

TESOKA_TEST(CashflowScreensTest);
#include "CashflowScreensTest.moc"
