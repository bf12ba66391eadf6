/*
 * Drives the financial report screen through ReportHarness. It checks that the profit-and-loss,
 * expenses and cashflow tabs each fetch their own endpoint with the current date range, render
 * rows from the replies, and keep a failure inside one tab. The namespace helpers first wait for a
 * tab's body to show its content, then read labels out of the lazy list rows by object name, so
 * every test reaches its assertions through rowsOf. Each test builds a fresh harness and scripts
 * backend replies before opening the screen. It then counts GET requests per path to prove what
 * was or was not fetched again.
 */
#include "ReportHarness.h"
#include "support/TestRunner.h"

#include "core/theme/AppColors.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/LazyListView.h"
#include "features/reports/providers/ReportProviders.h"

#include <QTabBar>
#include <QToolButton>

using Query = QList<QPair<QString, QString>>;
using report_parts::ShareBar;
using Tab = FinancialReportScreen::Tab;

namespace {

// The endpoint paths the three tabs are expected to GET; request counts and queries are looked up
// by these exact strings, trailing slash included.
const char *const profitLoss = "/reports/profit_loss/";
const char *const expenses = "/reports/expenses/";
const char *const cashflow = "/reports/cashflow/";

// Waits for a tab to show its report; gives its rows.
QList<QWidget *> rowsOf(FinancialReportScreen *screen, Tab tab)
{
    ReportValueBody *body = screen->body(tab);
    // Both conditions must hold, so a tab still on its progress or error view yields an empty
    // list, which callers turn into a failed QVERIFY rather than reading a missing list.
    if (!QTest::qWaitFor([&] { return body->content() && body->shownView() == body->content(); }))
        return {};
    // The tab is selected only after the wait, so whether content has arrived does not depend on
    // which tab is current.
    screen->tabBar()->setCurrentIndex(tab);
    // Assumes the tab's content is a LazyListView; the cast is unchecked. Rows come back in item
    // order.
    return ReportHarness::rowsOf(static_cast<LazyListView *>(body->content()));
}

// Collects, in row order, the text of every label with the given object name; a name that matches
// nothing gives an empty list, which tests compare against directly.
QStringList texts(const QList<QWidget *> &rows, const QString &name)
{
    QStringList found;
    for (QWidget *row : rows) {
        for (auto *label : row->findChildren<QLabel *>(name))
            found << label->text();
        // findChildren searches only descendants, so this second check catches rows that are
        // themselves the named label.
        if (auto *label = qobject_cast<QLabel *>(row); label && row->objectName() == name)
            found << label->text();
    }
    return found;
}

// Returns the first row whose "statementLabel" child reads exactly the given text, or null;
// callers dereference the result unchecked, so a missing statement line fails the test hard.
QWidget *rowNamed(const QList<QWidget *> &rows, const QString &label)
{
    for (QWidget *row : rows) {
        if (auto *name = row->findChild<QLabel *>("statementLabel"); name && name->text() == label)
            return row;
    }
    return nullptr;
}

QColor colorOf(QWidget *label)
{
    // The colour is taken from the palette's WindowText role, so the check sees colours set
    // through the palette only.
    return label->palette().color(QPalette::WindowText);
}

} // namespace

class FinancialReportScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // With no picker interaction, opening must send exactly one GET per endpoint. The range runs
    // from thirty days before the harness clock's day to that day, both as ISO dates. Waiting on
    // the cashflow tab alone is enough here because the counts are of requests sent, not answers
    // shown.
    void openingAsksForTheLastThirtyDaysOnce()
    {
        ReportHarness h;
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        QVERIFY(!rowsOf(screen, Tab::CashflowTab).isEmpty());
        const Query range{{"start_date", "2026-02-13"}, {"end_date", "2026-03-15"}};
        for (const char *path : {profitLoss, expenses, cashflow}) {
            QCOMPARE(h.requestCount(path), 1);
            QCOMPARE(h.lastQuery(path), range);
        }
        QCOMPARE(screen->tabBar()->count(), 3);
        // A single "&" in a Qt tab label marks a mnemonic, so a tab that displays one literal
        // ampersand holds the text "P&&L".
        QCOMPARE(screen->tabBar()->tabText(0), QString("P&&L"));
    }

    void aRangeFetchedBeforeShowsAtOnce()
    {
        ReportHarness h;
        // Two scripted picks: first a new range, then back to the default range. The second pick
        // targets data already fetched once, so it should need no new request.
        h.picker.rangeAnswers = {DatePicker::Range{QDate(2026, 3, 1), QDate(2026, 3, 5)},
                                 DatePicker::Range{QDate(2026, 2, 13), QDate(2026, 3, 15)}};
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        QVERIFY(!rowsOf(screen, Tab::ProfitLossTab).isEmpty());
        QToolButton *range = screen->appBar()->findChild<QToolButton *>("rangeButton");
        QTest::mouseClick(range, Qt::LeftButton);
        // The picker is expected to open on the current range, with a fixed earliest date and the
        // clock's day as the latest selectable date.
        QCOMPARE(h.picker.askedRanges[0].initialRange, (DatePicker::Range{QDate(2026, 2, 13), QDate(2026, 3, 15)}));
        QCOMPARE(h.picker.askedRanges[0].firstDate, QDate(2020, 1, 1));
        QCOMPARE(h.picker.askedRanges[0].lastDate, QDate(2026, 3, 15));
        // Waiting for the cashflow refetch lets the new range reach the tabs; the profit-and-loss
        // query is then checked for the picked bounds.
        QTRY_COMPARE(h.requestCount(cashflow), 2);
        QCOMPARE(h.lastQuery(profitLoss), (Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-05"}}));
        QVERIFY(!rowsOf(screen, Tab::ExpensesTab).isEmpty());

        QTest::mouseClick(range, Qt::LeftButton);
        // Checked right after the click with no wait: returning to a cached range must show each
        // tab's content at once, without a progress view in between.
        for (Tab tab : {Tab::ProfitLossTab, Tab::ExpensesTab, Tab::CashflowTab})
            QCOMPARE(screen->body(tab)->shownView(), screen->body(tab)->content());
        // Each endpoint still shows two requests, so going back to the first range fetched
        // nothing.
        for (const char *path : {profitLoss, expenses, cashflow})
            QCOMPARE(h.requestCount(path), 2);
    }

    void aFailureStaysInItsTab()
    {
        ReportHarness h;
        // scriptOnce affects only the first expenses request; the retry later gets the route's
        // normal answer.
        h.fx.backend.scriptOnce("GET", expenses, BackendReply::json(500, Json::object()));
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        ReportValueBody *failed = screen->body(Tab::ExpensesTab);
        // Only the expenses tab is expected to switch to its error view, with a title naming that
        // report and the HTTP status in the message.
        QTRY_COMPARE(failed->shownView(), failed->errorView());
        QCOMPARE(failed->errorView()->title(), QString("Couldn't load the expenses report"));
        QCOMPARE(failed->errorView()->message(), QString("Server error: 500"));
        QVERIFY(!rowsOf(screen, Tab::ProfitLossTab).isEmpty());
        QVERIFY(!rowsOf(screen, Tab::CashflowTab).isEmpty());
        // The failed tab is made current before clicking its retry button.
        screen->tabBar()->setCurrentIndex(Tab::ExpensesTab);
        QTest::mouseClick(failed->errorView()->retryButton(), Qt::LeftButton);
        QTRY_COMPARE(failed->shownView(), failed->content());
        // Retry refetches just the failed report: expenses reaches two requests while the other
        // two stay at one.
        QCOMPARE(h.requestCount(expenses), 2);
        QCOMPARE(h.requestCount(profitLoss), 1);
        QCOMPARE(h.requestCount(cashflow), 1);
    }

    void errorTitlesNameTheirReport()
    {
        ReportHarness h;
        // A fractional sales_count in an otherwise successful reply is expected to surface as a
        // data-format error in the profit-and-loss tab.
        h.fx.backend.scriptOnce("GET", profitLoss, BackendReply::raw(200, R"({"sales_count": 2.5})"));
        h.fx.backend.scriptOnce("GET", cashflow, BackendReply::detail(400, "Token is invalid or expired"));
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        ReportValueBody *pnl = screen->body(Tab::ProfitLossTab);
        QTRY_COMPARE(pnl->shownView(), pnl->errorView());
        QCOMPARE(pnl->errorView()->title(), QString("Couldn't load the profit and loss report"));
        QCOMPARE(pnl->errorView()->message(), QString("Invalid data format received."));
        // _buildFilters is called directly to get the key the screen used, so the cashflow
        // provider's state can be read from the shared container.
        const ReportFilters key = screen->_buildFilters();
        QTRY_VERIFY(h.fx.container.read(cashflowReportProvider, key).value().hasError());
        // The cashflow provider holds an error for the token message, yet the test expects that
        // tab to stay on its progress view instead of its error view.
        QCOMPARE(screen->body(Tab::CashflowTab)->shownView(), screen->body(Tab::CashflowTab)->progressView());
    }

    void netIncomeCards_data()
    {
        QTest::addColumn<double>("netIncome");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("row");
        // Zero counts as a loss. The card amount drops the minus sign (-5000 shows "UGX 5,000"),
        // while the statement row keeps it ("-UGX 5,000").
        QTest::newRow("zero is a loss") << 0.0 << "Loss" << "UGX 0" << "UGX 0";
        QTest::newRow("loss") << -5000.0 << "Loss" << "UGX 5,000" << "-UGX 5,000";
        QTest::newRow("profit") << 7000.0 << "Profitable" << "UGX 7,000" << "UGX 7,000";
    }
    void netIncomeCards()
    {
        QFETCH(double, netIncome);
        QFETCH(QString, word);
        QFETCH(QString, card);
        QFETCH(QString, row);
        ReportHarness h;
        // cogs -300 and gross_margin 35.24 are shared by all rows: the cost line reads "-UGX 300"
        // and the margin is rounded to one decimal, "35.2%".
        setReport(h.fx.backend, profitLoss, Json{{"net_income", netIncome}, {"cogs", -300}, {"gross_margin", 35.24}});
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        const auto rows = rowsOf(screen, Tab::ProfitLossTab);
        QCOMPARE(texts(rows, "resultWord"), QStringList{word});
        QCOMPARE(texts(rows, "resultAmount"), QStringList{card});
        // The first row is the result card; its object name follows the same "greater than zero"
        // rule, so a zero income takes the negative style.
        QVERIFY(rows[0]->objectName() == (netIncome > 0 ? "resultPositive" : "resultNegative"));
        QWidget *net = rowNamed(rows, "Net Income");
        QCOMPARE(net->findChild<QLabel *>("statementAmount")->text(), row);
        // Net income zero is coloured red, like a loss.
        QCOMPARE(colorOf(net->findChild<QLabel *>("statementAmount")), netIncome > 0 ? AppColors::systemGreen : AppColors::systemRed);
        QCOMPARE(rowNamed(rows, "Cost of Goods Sold")->findChild<QLabel *>("statementAmount")->text(), QString("-UGX 300"));
        QCOMPARE(texts(rows, "marginValue").first(), QString("35.2%"));
    }

    void expensesGoStraightToTheTotalWithoutCategories()
    {
        ReportHarness h;
        // With an empty expenses_by_category list, the row straight after the "Expenses" section
        // header must be the total line, with no category rows or placeholder between them.
        setReport(h.fx.backend, profitLoss, Json{{"expenses_by_category", Json::array()}, {"total_expenses", 300}});
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        const auto rows = rowsOf(screen, Tab::ProfitLossTab);
        // Keeps the last matching header index; -1 means none was found, and the check below also
        // rules out the header being the very first row.
        int header = -1;
        for (int i = 0; i < rows.size(); ++i) {
            if (texts({rows[i]}, "sectionTitle") == QStringList{"Expenses"})
                header = i;
        }
        QVERIFY(header > 0);
        QCOMPARE(rows[header + 1], rowNamed(rows, "Total Expenses"));
        QCOMPARE(rowNamed(rows, "Total Expenses")->findChild<QLabel *>("statementAmount")->text(), QString("-UGX 300"));
    }

    void categorySharesAreOfTheCategoryLines_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("against the lines") << R"({"summary": {"total_amount": 9999, "count": 2},
            "by_category": [{"category": "Rent", "total": 300, "count": 1}, {"category": "Fuel", "total": 100, "count": 1}]})"
                                           << QStringList{"75%", "25%"};
        // With all totals at zero, every share shows "0%" instead of a division by zero.
        QTest::newRow("all zero") << R"({"by_category": [{"total": 0}, {"total": 0}]})" << QStringList{"0%", "0%"};
    }
    void categorySharesAreOfTheCategoryLines()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, shares);
        ReportHarness h;
        setReport(h.fx.backend, expenses, Json::parse(reply.toStdString()));
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        const auto rows = rowsOf(screen, Tab::ExpensesTab);
        QCOMPARE(texts(rows, "shareText"), shares);
        QList<double> fractions;
        for (QWidget *row : rows) {
            for (auto *bar : row->findChildren<ShareBar *>())
                fractions << bar->fraction();
        }
        QCOMPARE(fractions.size(), 2);
        // The bar fractions add up to 1 when some category has a total and to 0 when all are zero;
        // QCOMPARE on doubles uses Qt's fuzzy comparison.
        QCOMPARE(fractions[0] + fractions[1], shares[0] == "0%" ? 0.0 : 1.0);
    }

    void inflowSharesAgainstTheirTotal_data()
    {
        QTest::addColumn<double>("inflow");
        QTest::addColumn<QStringList>("shares");
        QTest::addColumn<double>("salesBar");
        // Inflow lines are measured against the summary's total_inflow, not their own sum: sales
        // 1200/1000 gives "120%" and customer payments 300/1000 gives "30%". The remaining two
        // share labels stay at "0%", while the sales bar fraction is capped at 1.0.
        QTest::newRow("above the total") << 1000.0 << QStringList{"120%", "30%", "0%", "0%"} << 1.0;
        // A zero total_inflow gives "0%" everywhere and an empty bar rather than a division by
        // zero.
        QTest::newRow("no inflow") << 0.0 << QStringList{"0%", "0%", "0%", "0%"} << 0.0;
    }
    void inflowSharesAgainstTheirTotal()
    {
        QFETCH(double, inflow);
        QFETCH(QStringList, shares);
        QFETCH(double, salesBar);
        ReportHarness h;
        setReport(h.fx.backend, cashflow, Json{{"summary", {{"total_inflow", inflow}, {"net_cash_flow", 0}}},
                                               {"inflows", {{"sales", 1200}, {"customer_payments", 300}}}});
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        const auto rows = rowsOf(screen, Tab::CashflowTab);
        QCOMPARE(texts(rows, "shareText"), shares);
        // net_cash_flow of 0 is expected to read "Negative Flow", so zero takes the negative side
        // here too.
        QCOMPARE(texts(rows, "resultWord"), QStringList{"Negative Flow"});
        QWidget *salesRow = nullptr;
        for (QWidget *row : rows) {
            // The first "breakdownRow" in row order is taken to be the sales line.
            if (row->objectName() == "breakdownRow" && !salesRow)
                salesRow = row;
        }
        QCOMPARE(salesRow->findChild<ShareBar *>()->fraction(), salesBar);
    }

    void swipingTheBodyTurnsTheTab()
    {
        ReportHarness h;
        auto *screen = h.openScreen<FinancialReportScreen>("/more/reports/financial");
        QVERIFY(!rowsOf(screen, Tab::ProfitLossTab).isEmpty());
        QWidget *page = screen->tabs()->currentWidget();
        // The press starts right of centre and the release lands 200 px further left (and 10 px
        // higher), a leftward drag that should advance from the first tab to the second.
        const QPoint from(page->width() / 2 + 100, 200);
        QTest::mousePress(page, Qt::LeftButton, {}, from);
        QTest::mouseRelease(page, Qt::LeftButton, {}, from - QPoint(200, 10));
        QCOMPARE(screen->tabBar()->currentIndex(), int(Tab::ExpensesTab));
        // Clicking the tab bar at the cashflow tab's centre must move the page stack too, so the
        // tab bar and the pages stay in step both ways.
        QTest::mouseClick(screen->tabBar(), Qt::LeftButton, {}, screen->tabBar()->tabRect(Tab::CashflowTab).center());
        QCOMPARE(screen->tabs()->currentIndex(), int(Tab::CashflowTab));
    }
};

TESOKA_TEST(FinancialReportScreenTest);
#include "FinancialReportScreenTest.moc"
