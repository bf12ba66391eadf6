/*
 * Checks three readers that report screens apply to raw replies: CashflowReportFigures::fromJson,
 * ExpensesBreakdown::fromReply with an optional category filter, and PurchaseReportData::fromReply
 * with the purchase_report field helpers. Each table row carries a parsed Json, registered as a
 * metatype for that purpose, and either expected values or the expectation that the reader throws
 * FormatException. Their rules differ from the record models': cash-flow lines must be objects
 * rather than bare numbers, while purchase totals that cannot be read add nothing instead of
 * rejecting.
 */
#include "core/utils/Exceptions.h"
#include "features/reports/models/CashflowReportFigures.h"
#include "features/reports/models/ExpensesBreakdown.h"
#include "features/reports/models/PurchaseReportData.h"
#include "support/TestRunner.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

Json parsed(const char *text)
{
    return Json::parse(text);
}

} // namespace

// The readers of the report screens that fetch for themselves: the cash-flow
// report's figures, the expenses breakdown and the purchase report.
class ReportScreenReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Null parts and null lines read as 0. Purchases take the supplier_orders total when that is
    // an object, so 200 and not 500, and the purchases total only when supplier_orders is null. A
    // list summary, text inflows, a bare-number line, a non-numeric or comma total, a real or text
    // count, and a non-object reply all throw.
    void cashflowFiguresReadByTheScreensRules_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<bool>("reads");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("purchases");
        QTest::addColumn<qint64>("salesCount");
        QTest::newRow("empty object reads zeros") << parsed("{}") << true << 0.0 << 0.0 << qint64(0);
        QTest::newRow("null parts and lines read zeros")
            << parsed(R"({"summary": null, "inflows": {"sales": null}, "outflows": null})") << true << 0.0 << 0.0
            << qint64(0);
        QTest::newRow("numbers and numeric text")
            << parsed(R"({"summary": {"net_cash_flow": "-700.50"}, "inflows": {"sales": {"total": 1500, "count": 4}}})")
            << true << -700.5 << 0.0 << qint64(4);
        QTest::newRow("supplier orders, never added to purchases")
            << parsed(R"({"outflows": {"supplier_orders": {"total": 200}, "purchases": {"total": 300}}})") << true
            << 0.0 << 200.0 << qint64(0);
        QTest::newRow("purchases when supplier orders are null")
            << parsed(R"({"outflows": {"supplier_orders": null, "purchases": {"total": 300}}})") << true << 0.0
            << 300.0 << qint64(0);
        QTest::newRow("summary as a list") << parsed(R"({"summary": []})") << false << 0.0 << 0.0 << qint64(0);
        QTest::newRow("inflows as text") << parsed(R"({"inflows": "none"})") << false << 0.0 << 0.0 << qint64(0);
        QTest::newRow("a line as a bare number") << parsed(R"({"inflows": {"sales": 1500}})") << false << 0.0 << 0.0
                                                 << qint64(0);
        QTest::newRow("a total that is no number") << parsed(R"({"summary": {"total_inflow": "abc"}})") << false
                                                   << 0.0 << 0.0 << qint64(0);
        QTest::newRow("a total with a thousands comma") << parsed(R"({"summary": {"total_outflow": "1,200"}})")
                                                        << false << 0.0 << 0.0 << qint64(0);
        QTest::newRow("a real count") << parsed(R"({"inflows": {"sales": {"count": 3.0}}})") << false << 0.0 << 0.0
                                      << qint64(0);
        QTest::newRow("a count as text") << parsed(R"({"outflows": {"expenses": {"count": "3"}}})") << false << 0.0
                                         << 0.0 << qint64(0);
        QTest::newRow("not an object") << parsed("[]") << false << 0.0 << 0.0 << qint64(0);
    }
    void cashflowFiguresReadByTheScreensRules()
    {
        QFETCH(Json, reply);
        QFETCH(bool, reads);
        QFETCH(double, net);
        QFETCH(double, purchases);
        QFETCH(qint64, salesCount);
        // Rows that must throw stop here, so their numeric columns go unchecked.
        if (!reads) {
            QVERIFY_THROWS_EXCEPTION(FormatException, CashflowReportFigures::fromJson(reply));
            return;
        }
        const CashflowReportFigures figures = CashflowReportFigures::fromJson(reply);
        QCOMPARE(figures.netCashFlow, net);
        QCOMPARE(figures.purchases.total, purchases);
        QCOMPARE(figures.sales.count, salesCount);
        QCOMPARE(figures.isPositive(), net >= 0); // a net of 0 is positive
    }

    // Amounts 1500, 1500.0 and "1500" read as 1500, while "1,500" and null read as 0, so the six
    // rows total 3 × 1500 + 200 = 4700. Category names keep their case, and missing or null names
    // become Uncategorized. Rent then holds 1500 + 0, and Uncategorized holds 0 + 200. A bare list
    // and a results member read alike, and an empty filter keeps every row.
    void expensesAddUpByCategory_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("categories");
        const Json rows = parsed(R"([
            {"amount": 1500, "category_name": "Rent"},
            {"amount": 1500.0, "category_name": "rent"},
            {"amount": "1500", "category_name": "Fuel"},
            {"amount": "1,500", "category_name": "Rent"},
            {"amount": null},
            {"amount": 200, "category_name": null}])");
        QTest::newRow("every row, categories in order of first appearance")
            << rows << std::optional<QString>() << 6 << 4700.0 << QStringList({"Rent", "rent", "Fuel", "Uncategorized"});
        QTest::newRow("the same rows under results") << Json{{"results", rows}} << std::optional<QString>() << 6
                                                     << 4700.0 << QStringList({"Rent", "rent", "Fuel", "Uncategorized"});
        QTest::newRow("exactly Rent") << rows << std::optional<QString>("Rent") << 2 << 1500.0 << QStringList({"Rent"});
        QTest::newRow("the rows without a category") << rows << std::optional<QString>("Uncategorized") << 2 << 200.0
                                                     << QStringList({"Uncategorized"});
        QTest::newRow("an empty category keeps every row")
            << rows << std::optional<QString>("") << 6 << 4700.0 << QStringList({"Rent", "rent", "Fuel", "Uncategorized"});
        QTest::newRow("an object without results") << parsed(R"({"detail": "none"})") << std::optional<QString>() << 0
                                                   << 0.0 << QStringList();
        QTest::newRow("null results") << parsed(R"({"results": null})") << std::optional<QString>() << 0 << 0.0
                                      << QStringList();
        // The filter drops the row with a numeric category without throwing, whereas the same
        // category throws when the row is kept.
        QTest::newRow("a non-text category left out by the filter")
            << parsed(R"([{"amount": 5, "category_name": 7}, {"amount": 9, "category_name": "Rent"}])")
            << std::optional<QString>("Rent") << 1 << 9.0 << QStringList({"Rent"});
    }
    void expensesAddUpByCategory()
    {
        QFETCH(Json, reply);
        QFETCH(std::optional<QString>, category);
        QFETCH(int, rows);
        QFETCH(double, total);
        QFETCH(QStringList, categories);
        const ExpensesBreakdown breakdown = ExpensesBreakdown::fromReply(reply, category);
        QCOMPARE(int(breakdown.rows.size()), rows);
        QCOMPARE(breakdown.totalAmount, total);
        QStringList names;
        // Totals are listed in categoryTotals' own order, which the rows expect to be order of
        // first appearance.
        for (const auto &[name, amount] : breakdown.categoryTotals)
            names << name;
        QCOMPARE(names, categories);
    }

    // These replies throw: results that is not a list, a row that is not an object, or a kept row
    // whose category is a number.
    void expensesThatDoNotReadFailTheLoad_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::newRow("results not a list") << parsed(R"({"results": {"a": 1}})");
        QTest::newRow("a row that is not an object") << parsed(R"([{"amount": 1}, 5])");
        QTest::newRow("a kept row whose category is a number") << parsed(R"([{"amount": 1, "category_name": 7}])");
    }
    void expensesThatDoNotReadFailTheLoad()
    {
        QFETCH(Json, reply);
        QVERIFY_THROWS_EXCEPTION(FormatException, ExpensesBreakdown::fromReply(reply, std::nullopt));
    }

    // shareOf gives an amount's percentage of the total and 0 when the total is 0; with 300 + 100
    // = 400, an amount of 300 is 75.
    void aZeroTotalGivesZeroShares()
    {
        const ExpensesBreakdown breakdown =
            ExpensesBreakdown::fromReply(parsed(R"([{"amount": 0, "category_name": "Rent"}])"), std::nullopt);
        QCOMPARE(breakdown.shareOf(0), 0.0);
        const ExpensesBreakdown two =
            ExpensesBreakdown::fromReply(parsed(R"([{"amount": 300}, {"amount": 100, "category_name": "Fuel"}])"),
                                         std::nullopt);
        QCOMPARE(two.shareOf(300), 75.0);
    }

    // Purchases come from a results member or a bare list. Each total reads leniently, so "abc"
    // adds 0, giving 1500.5 + 99 = 1599.5. An object without results, or plain text, gives no
    // rows.
    void purchasesAndTheirTotal_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("total");
        QTest::newRow("paged") << parsed(R"({"results": [{"total": "1500.50"}, {"total": "abc"}, {"total": 99}]})") << 3
                               << 1599.5;
        QTest::newRow("bare list") << parsed(R"([{"total": 10}, {}])") << 2 << 10.0;
        QTest::newRow("an object without results") << parsed(R"({"error": "x"})") << 0 << 0.0;
        QTest::newRow("neither object nor list") << parsed(R"("text")") << 0 << 0.0;
    }
    void purchasesAndTheirTotal()
    {
        QFETCH(Json, reply);
        QFETCH(int, count);
        QFETCH(double, total);
        const PurchaseReportData data = PurchaseReportData::fromReply(reply);
        QCOMPARE(int(data.results.size()), count);
        QCOMPARE(data.total, total);
    }

    // Unlike an absent results member, a null or non-list results throws, and so does any element
    // that is not an object.
    void purchasesThatDoNotReadFailTheLoad_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::newRow("results not a list") << parsed(R"({"results": 5})");
        QTest::newRow("results null") << parsed(R"({"results": null})");
        QTest::newRow("an element that is not an object") << parsed(R"({"results": [{"total": 1}, "x"]})");
    }
    void purchasesThatDoNotReadFailTheLoad()
    {
        QFETCH(Json, reply);
        QVERIFY_THROWS_EXCEPTION(FormatException, PurchaseReportData::fromReply(reply));
    }

    // numberOf prefers invoice_number over purchase_number, then falls back to N/A. Supplier and
    // status default to Unknown Supplier and pending. Numbers show as their text, while booleans,
    // lists and objects count as absent. Items read only from a list.
    void purchaseCardFields_data()
    {
        QTest::addColumn<Json>("purchase");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("supplier");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("items");
        QTest::newRow("invoice first") << parsed(R"({"invoice_number": "INV-1", "purchase_number": "P-1",
                                                    "supplier_name": "Acme", "payment_status": "Paid", "items": [{}]})")
                                       << "INV-1" << "Acme" << "Paid" << 1;
        QTest::newRow("purchase number stands in") << parsed(R"({"purchase_number": "P-1"})") << "P-1"
                                                   << "Unknown Supplier" << "pending" << 0;
        QTest::newRow("neither") << parsed("{}") << "N/A" << "Unknown Supplier" << "pending" << 0;
        QTest::newRow("numbers show as their text")
            << parsed(R"({"invoice_number": 42, "supplier_name": 7, "payment_status": 1})") << "42" << "7" << "1" << 0;
        QTest::newRow("other values as absent")
            << parsed(R"({"invoice_number": true, "purchase_number": [1], "supplier_name": {}, "items": {"a": 1}})")
            << "N/A" << "Unknown Supplier" << "pending" << 0;
    }
    void purchaseCardFields()
    {
        QFETCH(Json, purchase);
        QFETCH(QString, number);
        QFETCH(QString, supplier);
        QFETCH(QString, status);
        QFETCH(int, items);
        QCOMPARE(purchase_report::numberOf(purchase), number);
        QCOMPARE(purchase_report::supplierOf(purchase), supplier);
        QCOMPARE(purchase_report::statusOf(purchase), status);
        QCOMPARE(int(purchase_report::itemsOf(purchase).size()), items);
    }

    // itemNameOf defaults to Unknown Product, and quantity and unit price read numbers or numeric
    // text (2.5 × 100 = 250). dateOf gives a midnight time for a bare date, UTC for a Z timestamp,
    // and nothing for unreadable text or a number.
    void purchaseItemLines()
    {
        const Json item = parsed(R"({"quantity": 2.5, "unit_price": "100"})");
        QCOMPARE(purchase_report::itemNameOf(item), QStringLiteral("Unknown Product"));
        QCOMPARE(purchase_report::quantityOf(item) * purchase_report::unitPriceOf(item), 250.0);
        QCOMPARE(purchase_report::dateOf(parsed(R"({"purchase_date": "2026-03-01"})"))->time(), QTime(0, 0));
        QCOMPARE(purchase_report::dateOf(parsed(R"({"purchase_date": "2026-03-01T07:05:00Z"})"))->timeSpec(), Qt::UTC);
        QVERIFY(!purchase_report::dateOf(parsed(R"({"purchase_date": "soon"})")));
        QVERIFY(!purchase_report::dateOf(parsed(R"({"purchase_date": 5})")));
    }
};

TESOKA_TEST(ReportScreenReadersTest);
#include "ReportScreenReadersTest.moc"
