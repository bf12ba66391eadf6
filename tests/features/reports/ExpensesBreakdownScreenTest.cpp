/*
 * Drives the expenses breakdown screen, which fetches expense rows for a date range and builds one
 * list: a total card, category rows with their share of the total, then the expense rows. addRow
 * seeds the fake backend; the route's query sets the dates and an optional category. Tests read
 * the layout through kinds and the visible LedgerRow widgets, and check odd reply shapes, bad
 * input and failures.
 */
#include "ReportHarness.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/screens/LedgerRow.h"
#include "features/reports/screens/RangeTotalCard.h"
#include "support/TestRunner.h"

namespace {

// Expenses endpoint, filtered by incurred_on bounds.
const char *const expensesPath = "/expenses/";

// Waits until loading ends; a null screen skips the wait and a timeout only warns.
ExpensesBreakdownScreen *openBreakdown(ReportHarness &h, const QString &query = {})
{
    auto *screen = h.openScreen<ExpensesBreakdownScreen>(QStringLiteral("/more/reports/expenses-breakdown") + query);
    if (screen && !QTest::qWaitFor([screen] { return !screen->isLoading(); }))
        qWarning("the breakdown did not load");
    return screen;
}

// Seeds one expense for the harness's shop; a null category is stored as JSON null, and the
// default day of 2026-03-10 lies inside the default range.
void addRow(ReportHarness &h, const char *category, const Json &amount, const char *day = "2026-03-10")
{
    addExpense(h.fx.backend, Json{{"title", "Expense"}, {"description", "Paid"}, {"amount", amount},
                                  {"incurred_on", day}, {"category_name", category ? Json(category) : Json()},
                                  {"shop_id", json::toStd(h.fx.shopId())}});
}

// Names every list item by index, rendered or not, giving the whole layout in order.
QStringList kinds(ExpensesBreakdownScreen *screen)
{
    QStringList found;
    for (int i = 0; i < screen->list()->itemCount(); ++i)
        found << screen->kindAt(i);
    return found;
}

RangeTotalCard *summaryOf(ExpensesBreakdownScreen *screen)
{
    return screen->list()->findChild<RangeTotalCard *>();
}

// Keeps the visible LedgerRow widgets in list order, so category rows come before expense rows.
QList<LedgerRow *> ledgerRows(ExpensesBreakdownScreen *screen)
{
    QList<LedgerRow *> rows;
    for (QWidget *row : screen->list()->visibleRows()) {
        if (auto *ledger = qobject_cast<LedgerRow *>(row))
            rows << ledger;
    }
    return rows;
}

} // namespace

class ExpensesBreakdownScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A date given alone is ignored: without both ends the default 30 days are used.
    void withoutDatesTheLast30DaysAreAskedFor_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("no query") << "";
        QTest::newRow("a start date alone") << "?startDate=2026-01-01";
        QTest::newRow("an end date alone") << "?endDate=2026-01-31";
    }
    // Rent 300 and Fuel 100 total 400 over 2 transactions, and Rent's share is 300/400 = 75.0%.
    // page_size 10000 asks for every row in one page; rows[2] is the first expense, its subtitle
    // joining category and short date.
    void withoutDatesTheLast30DaysAreAskedFor()
    {
        QFETCH(QString, query);
        ReportHarness h;
        addRow(h, "Rent", 300);
        addRow(h, "Fuel", 100);
        ExpensesBreakdownScreen *screen = openBreakdown(h, query);
        QVERIFY(screen);
        QCOMPARE(h.lastQuery(expensesPath), (QList<QPair<QString, QString>>{{"incurred_on__gte", "2026-02-13"},
                                                                          {"incurred_on__lte", "2026-03-15"},
                                                                          {"page_size", "10000"}}));
        QCOMPARE(screen->appBar()->title(), QStringLiteral("Expenses Breakdown"));
        QCOMPARE(screen->shownView(), screen->list());
        QCOMPARE(kinds(screen), QStringList({"summary", "categoriesHeader", "category", "category", "expensesHeader",
                                             "expense", "expense"}));
        RangeTotalCard *summary = summaryOf(screen);
        QCOMPARE(summary->title(), QStringLiteral("Total Expenses"));
        QCOMPARE(summary->amount(), QStringLiteral("UGX 400"));
        QCOMPARE(summary->footnote(), QStringLiteral("2 transactions"));
        QCOMPARE(summary->rangeLabel(), QStringLiteral("Feb 13 - Mar 15, 2026"));
        const QList<LedgerRow *> rows = ledgerRows(screen);
        QCOMPARE(rows[0]->entry().title, QStringLiteral("Rent"));
        QCOMPARE(rows[0]->entry().subtitle, QStringLiteral("75.0% of total"));
        QCOMPARE(rows[2]->entry().subtitle, QStringLiteral("Rent • Mar 10"));
        QCOMPARE(rows[2]->entry().amount, QStringLiteral("UGX 300"));
        QCOMPARE(rows[2]->entry().color, QColor(AppColors::systemRed));
    }

    // Both given dates are passed to the incurred_on bounds unchanged.
    void bothDatesAreSentAsGiven()
    {
        ReportHarness h;
        openBreakdown(h, QStringLiteral("?startDate=2026-01-01&endDate=2026-01-31"));
        QCOMPARE(h.lastRequest(expensesPath).queryValue("incurred_on__gte"), std::optional<QString>("2026-01-01"));
        QCOMPARE(h.lastRequest(expensesPath).queryValue("incurred_on__lte"), std::optional<QString>("2026-01-31"));
    }

    // Matching is exact and case-sensitive: Rent takes 300 but not rent's 20, Uncategorized takes
    // the row with no category, and an empty category takes all three, 300 + 20 + 50 = 370.
    void aCategoryCountsOnlyItsOwnRows_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("rows");
        QTest::newRow("Rent") << "Rent" << "UGX 300" << 1;
        QTest::newRow("no category") << "Uncategorized" << "UGX 50" << 1;
        QTest::newRow("empty: every row") << "" << "UGX 370" << 3;
    }
    // With a category the title is that category, empty included, and the categories header is
    // left out.
    void aCategoryCountsOnlyItsOwnRows()
    {
        QFETCH(QString, category);
        QFETCH(QString, total);
        QFETCH(int, rows);
        ReportHarness h;
        addRow(h, "Rent", 300);
        addRow(h, "rent", 20);
        addRow(h, nullptr, 50);
        ExpensesBreakdownScreen *screen = openBreakdown(h, QStringLiteral("?category=") + category);
        QCOMPARE(screen->appBar()->title(), category);
        QCOMPARE(summaryOf(screen)->title(), category);
        QCOMPARE(summaryOf(screen)->amount(), total);
        QVERIFY(!kinds(screen).contains(QStringLiteral("categoriesHeader")));
        QCOMPARE(int(kinds(screen).count(QStringLiteral("expense"))), rows);
    }

    // A paged object uses its results and reads the string 1500 as a number; an object that is
    // neither page nor list gives the noExpenses placeholder; an amount written 1,500 counts as 0,
    // so the total is 0 and each share reads 0.0%.
    void repliesOfOtherShapes_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("total");
        QTest::newRow("a page") << QByteArray(R"({"count": 1, "results": [{"amount": "1500", "category_name": "Rent"}]})")
                                << QStringList({"summary", "categoriesHeader", "category", "expensesHeader", "expense"})
                                << "UGX 1,500";
        QTest::newRow("neither page nor list") << QByteArray(R"({"detail": "nothing"})")
                                               << QStringList({"summary", "expensesHeader", "empty"}) << "UGX 0";
        QTest::newRow("a zero total") << QByteArray(R"([{"amount": 0, "category_name": "Rent"}, {"amount": "1,500"}])")
                                      << QStringList({"summary", "categoriesHeader", "category", "category",
                                                      "expensesHeader", "expense", "expense"})
                                      << "UGX 0";
    }
    void repliesOfOtherShapes()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", expensesPath, BackendReply::raw(200, body));
        ExpensesBreakdownScreen *screen = openBreakdown(h);
        QCOMPARE(kinds(screen), shown);
        QCOMPARE(summaryOf(screen)->amount(), total);
        // Only zero-total replies with categories check shares; category rows are the ledger rows
        // with the category icon.
        if (total == QLatin1String("UGX 0") && shown.contains(QStringLiteral("category"))) {
            for (LedgerRow *row : ledgerRows(screen)) {
                if (row->entry().icon == QLatin1String("category"))
                    QCOMPARE(row->entry().subtitle, QStringLiteral("0.0% of total"));
            }
        }
        if (shown.contains(QStringLiteral("empty")))
            QVERIFY(screen->list()->findChild<QWidget *>(QStringLiteral("noExpenses")));
    }

    // A start date that does not parse fails before any request; a row that is not an object or
    // results that are not a list fail after the one request.
    void failuresShowTheErrorViewAndRetryLoadsAgain_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::newRow("a start date that is no date") << "?startDate=soon&endDate=2026-03-31" << QByteArray("[]") << 0;
        QTest::newRow("a row that is not an object") << "" << QByteArray(R"([{"amount": 1}, 7])") << 1;
        QTest::newRow("results that are not a list") << "" << QByteArray(R"({"results": 7})") << 1;
    }
    // scriptAlways keeps the bad reply, so retry fails again and doubles the request count, 0
    // staying 0.
    void failuresShowTheErrorViewAndRetryLoadsAgain()
    {
        QFETCH(QString, query);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        ReportHarness h;
        h.fx.backend.scriptAlways("GET", expensesPath, BackendReply::raw(200, body));
        ExpensesBreakdownScreen *screen = openBreakdown(h, query);
        QCOMPARE(screen->shownView(), screen->errorView());
        QCOMPARE(screen->errorView()->title(), QStringLiteral("Error loading data"));
        QCOMPARE(h.requestCount(expensesPath), requests);
        QTest::mouseClick(screen->errorView()->retryButton(), Qt::LeftButton);
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(screen->shownView(), screen->errorView());
        QCOMPARE(h.requestCount(expensesPath), 2 * requests);
    }

    // A 400 naming a token failure leaves the progress view showing rather than the error view.
    void aTokenFailureShowsOnlyTheProgressIndicator()
    {
        ReportHarness h;
        h.fx.backend.scriptOnce("GET", expensesPath, BackendReply::detail(400, "Given token not valid for any token type"));
        ExpensesBreakdownScreen *screen = openBreakdown(h);
        QCOMPARE(screen->shownView(), screen->progressView());
    }
};

TESOKA_TEST(ExpensesBreakdownScreenTest);
#include "ExpensesBreakdownScreenTest.moc"
