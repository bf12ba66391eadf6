/*
 * Checks the report models' JSON readers and the ReportFields rules they build on: decimal text,
 * lenient and strict numbers, whole counts and text members. It also checks that a malformed reply
 * raises a FormatException naming the offending key, and the defaults, sums and derived values a
 * reply that reads produces. Table-driven slots pair a _data function, which fills rows, with a
 * body that fetches each row, builds a Json reply, calls a static fromJson or ReportFields reader
 * and compares fields. Slots whose results fall back to the current time first install a
 * ManualClockScope, so that time is fixed until the slot returns.
 */
#include "support/TestRunner.h"

#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "features/reports/models/CashflowReportModel.h"
#include "features/reports/models/CashflowTimelineModel.h"
#include "features/reports/models/DailySummaryModel.h"
#include "features/reports/models/ExpenseReportModel.h"
#include "features/reports/models/FinancialReportModel.h"
#include "features/reports/models/InventoryReportModel.h"
#include "features/reports/models/ProductPerformanceModel.h"
#include "features/reports/models/ProfitBreakdownModel.h"
#include "features/reports/models/ReportFields.h"
#include "features/reports/models/SalesBreakdownModel.h"
#include "features/reports/models/SalesReportModel.h"

#include <QTest>

#include <cmath>
#include <functional>

using namespace reports;

namespace {

using Reader = std::function<void(const Json &)>;

// Shorthand so each raw-string literal in the tests becomes a Json reply in one call.
Json parse(const char *text)
{
    return Json::parse(text);
}

// The text of the rejection, or nullopt when the reply reads.
std::optional<QString> rejection(const Reader &read, const Json &reply)
{
    // Only FormatException is caught here, so a reader that throws any other type escapes and
    // fails the calling slot instead of counting as a rejection.
    try {
        read(reply);
    } catch (const FormatException &error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

} // namespace

// Registers the types the data tables carry, so QFETCH can hand a Reader, an optional text or an
// optional number from a _data row to its test.
Q_DECLARE_METATYPE(Reader)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)

class ReportRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // readDecimal reads blanks around a number, an exponent, a leading point and signed Infinity.
    // It gives no value for a thousands comma, a currency prefix, lower-case nan or empty text.
    void decimalTextAcceptsTheUsualFormAndTheSpecialValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("expected");
        QTest::newRow("decimal with blanks") << " 1250.50 " << std::optional<double>(1250.5);
        QTest::newRow("exponent") << "-1.5e3" << std::optional<double>(-1500);
        QTest::newRow("leading point") << ".5" << std::optional<double>(0.5);
        QTest::newRow("infinity") << "Infinity" << std::optional<double>(INFINITY);
        QTest::newRow("negative infinity") << "-Infinity" << std::optional<double>(-INFINITY);
        QTest::newRow("thousands separator") << "1,200" << std::optional<double>();
        QTest::newRow("currency") << "UGX 5" << std::optional<double>();
        QTest::newRow("lower-case nan") << "nan" << std::optional<double>();
        QTest::newRow("empty") << "" << std::optional<double>();
    }
    void decimalTextAcceptsTheUsualFormAndTheSpecialValues()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, expected);
        // Comparing optionals checks presence first, so an absent result matches only an absent
        // expectation; Infinity equals itself, which NaN never does, hence NaN is checked in its
        // own slot.
        QCOMPARE(ReportFields::readDecimal(text), expected);
    }

    void notANumberIsDecimalText()
    {
        // isnan is needed because NaN compares unequal to everything; readDecimal reads the text
        // NaN, and strictDecimal also reads a signed +NaN member.
        const auto value = ReportFields::readDecimal(QStringLiteral("NaN"));
        QVERIFY(value && std::isnan(*value));
        QVERIFY(std::isnan(ReportFields::strictDecimal(parse(R"({"v": "+NaN"})"), "v")));
    }

    // Each row feeds one JSON member under key v to one rule. lenient gives 0 for null,
    // non-numeric text, booleans and lists. strict rejects a comma and an object. count takes JSON
    // integers only, down to the qint64 minimum, and rejects 3.0, text and 2^63. anyText keeps a
    // real's written form such as 12.0. textOr rejects a number and falls back only on null.
    void readingRules_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("expected"); // "reject" when the rule rejects
        QTest::newRow("lenient: numeric text") << "lenient" << R"("1250.50")" << "1250.5";
        QTest::newRow("lenient: null") << "lenient" << "null" << "0";
        QTest::newRow("lenient: no number") << "lenient" << R"("abc")" << "0";
        QTest::newRow("lenient: true") << "lenient" << "true" << "0";
        QTest::newRow("lenient: list") << "lenient" << "[1]" << "0";
        QTest::newRow("strict: text") << "strict" << R"("1200.5")" << "1200.5";
        QTest::newRow("strict: comma") << "strict" << R"("1,200")" << "reject";
        QTest::newRow("strict: object") << "strict" << R"({"a": 1})" << "reject";
        QTest::newRow("count: integer") << "count" << "3" << "3";
        QTest::newRow("count: null") << "count" << "null" << "0";
        QTest::newRow("count: whole real") << "count" << "3.0" << "reject";
        QTest::newRow("count: text") << "count" << R"("3")" << "reject";
        QTest::newRow("count: past 64 bits") << "count" << "9223372036854775808" << "reject";
        QTest::newRow("count: most negative") << "count" << "-9223372036854775808" << "-9223372036854775808";
        QTest::newRow("any as text: number") << "anyText" << "1234" << "1234";
        QTest::newRow("any as text: real") << "anyText" << "12.0" << "12.0";
        QTest::newRow("any as text: text") << "anyText" << R"("s-1")" << "s-1";
        QTest::newRow("text or default: number") << "textOr" << "5" << "reject";
        QTest::newRow("text or default: null") << "textOr" << "null" << "fallback";
    }
    void readingRules()
    {
        QFETCH(QString, rule);
        QFETCH(QString, member);
        QFETCH(QString, expected);
        // The member text is spliced in unchanged, so each row's member must itself be valid JSON.
        const Json object = Json::parse("{\"v\": " + member.toStdString() + "}");
        QString got;
        try {
            // Printing with 'g' and 17 significant digits shows a double to full precision, so an
            // inexact read such as 1250.4999 would not print as 1250.5; any rule name other than
            // the first four reaches textOr.
            if (rule == "lenient")
                got = QString::number(ReportFields::lenientNumber(object, "v"), 'g', 17);
            else if (rule == "strict")
                got = QString::number(ReportFields::strictDecimal(object, "v"), 'g', 17);
            else if (rule == "count")
                got = QString::number(ReportFields::count(object, "v"));
            else if (rule == "anyText")
                got = ReportFields::anyAsText(object, "v").value_or("absent");
            else
                got = ReportFields::textOr(object, "v", "fallback");
        } catch (const FormatException &error) {
            // Every rejection must quote the key, so the message has to contain "v" with its
            // quotes; on failure the message itself is shown.
            QVERIFY2(QString::fromUtf8(error.what()).contains("\"v\""), error.what());
            got = "reject";
        }
        QCOMPARE(got, expected);
    }

    // Each row names a model reader, a reply, and the quoted key its FormatException must mention,
    // or none when the reply must read. The none rows show what readers tolerate: a missing
    // category count, missing products, a non-object row inside a grouped cash-flow list, and a
    // null stock summary count.
    void aRejectedReplyNamesTheKey_data()
    {
        QTest::addColumn<Reader>("read");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<std::optional<QString>>("key");
        // Each Reader drops the model it builds, so a row tests only whether reading throws.
        const Reader sales = [](const Json &j) { SalesReportModel::fromJson(j); };
        const Reader breakdown = [](const Json &j) { SalesBreakdownModel::fromJson(j); };
        const Reader profit = [](const Json &j) { ProfitBreakdownModel::fromJson(j); };
        const Reader performance = [](const Json &j) { ProductPerformanceModel::fromJson(j); };
        const Reader daily = [](const Json &j) { DailySummaryModel::fromJson(j); };
        const Reader pnl = [](const Json &j) { FinancialReportModel::fromJson(j); };
        const Reader expenses = [](const Json &j) { ExpenseReportModel::fromJson(j); };
        const Reader cashflow = [](const Json &j) { CashflowReportModel::fromJson(j); };
        const Reader timeline = [](const Json &j) { CashflowTimelineModel::fromJson(j); };
        const Reader stock = [](const Json &j) { InventoryReportModel::fromJson(j); };
        const auto none = std::optional<QString>();
        // Quoting the key means a message naming "items_count" cannot satisfy a row that expects
        // "count".
        const auto key = [](const char *k) { return std::optional<QString>(QString("\"%1\"").arg(k)); };
        QTest::newRow("top product without name") << sales << R"({"top_products": [{"quantity": 1}]})" << key("name");
        QTest::newRow("category count 3.0") << sales << R"({"category_data": [{"name": "A", "count": 3.0}]})" << key("count");
        QTest::newRow("category count text") << sales << R"({"category_data": [{"name": "A", "count": "3"}]})" << key("count");
        QTest::newRow("category count missing") << sales << R"({"category_data": [{"name": "A"}]})" << none;
        QTest::newRow("dropped orders as text") << sales << R"({"total_orders": "4"})" << key("total_orders");
        QTest::newRow("series day unparsable") << sales << R"({"sales_data": [{"date": "yesterday"}]})" << key("date");
        QTest::newRow("top products not a list") << sales << R"({"top_products": {}})" << key("top_products");
        QTest::newRow("invoice as number") << breakdown << R"({"sales": [{"invoice_number": 7}]})" << key("invoice_number");
        QTest::newRow("dropped method as number") << breakdown << R"({"sales": [{"payment_method": 1}]})" << key("payment_method");
        QTest::newRow("items count real") << breakdown << R"({"sales": [{"items_count": 2.0}]})" << key("items_count");
        QTest::newRow("dropped profit line quantity") << profit << R"({"sales": [{"items": [{"quantity": "2"}]}]})" << key("quantity");
        QTest::newRow("products as object") << performance << R"({"products": {}})" << key("products");
        QTest::newRow("products missing") << performance << R"({})" << none;
        QTest::newRow("dropped products count") << performance << R"({"products_count": 1.5})" << key("products_count");
        // For payment counts the message names the map member payment_counts rather than the inner
        // cash key, for text and for 1e19 alike.
        QTest::newRow("payment count as text") << daily << R"({"payment_counts": {"cash": "3"}})" << key("payment_counts");
        QTest::newRow("payment count past 64 bits") << daily << R"({"payment_counts": {"cash": 1e19}})" << key("payment_counts");
        // The financial reader reports a sales day's bad or missing date under sale_date, although
        // the row's member is date.
        QTest::newRow("sales day without date") << pnl << R"({"sales_by_date": [{"count": 1}]})" << key("sale_date");
        QTest::newRow("sales day date as number") << pnl << R"({"sales_by_date": [{"date": 20240301}]})" << key("sale_date");
        QTest::newRow("dropped sales count") << pnl << R"({"sales_count": "9"})" << key("sales_count");
        QTest::newRow("expense category as number") << pnl << R"({"expenses_by_category": [{"category": 1}]})" << key("category");
        QTest::newRow("summary count as text") << expenses << R"({"summary": {"count": "3"}})" << key("count");
        QTest::newRow("summary as list") << expenses << R"({"summary": []})" << key("summary");
        QTest::newRow("inflow with a comma") << cashflow << R"({"summary": {"total_inflow": "1,200"}})" << key("total_inflow");
        QTest::newRow("inflows as text") << cashflow << R"({"inflows": "5"})" << key("inflows");
        QTest::newRow("array day not an object") << cashflow << R"({"daily_flow": [1]})" << key("daily_flow");
        QTest::newRow("grouped row not an object") << cashflow << R"({"daily_flow": {"sales": [1]}})" << none;
        QTest::newRow("items count real") << timeline << R"({"items_count": 1.0})" << key("items_count");
        QTest::newRow("flow as bool") << timeline << R"({"items": [{"flow": true}]})" << key("flow");
        QTest::newRow("movement without product") << stock << R"({"movements": [{"type": "in", "date": "2024-03-01"}]})" << key("product");
        QTest::newRow("movement bad date") << stock << R"({"movements": [{"product": "A", "type": "in", "date": "x"}]})" << key("date");
        QTest::newRow("alert unreadable") << stock << R"({"low_stock_items": [{"name": "A", "low_stock_alert": "x"}]})" << key("low_stock_alert");
        QTest::newRow("summary count real") << stock << R"({"summary": {"low_stock": 2.0}})" << key("low_stock");
        QTest::newRow("summary count null") << stock << R"({"summary": {"low_stock": null}})" << none;
    }
    void aRejectedReplyNamesTheKey()
    {
        QFETCH(Reader, read);
        QFETCH(QString, reply);
        QFETCH(std::optional<QString>, key);
        const auto error = rejection(read, Json::parse(reply.toStdString()));
        // Presence is compared first, so a row that should read but threw, or should throw but
        // read, fails before the message is dereferenced below.
        QCOMPARE(error.has_value(), key.has_value());
        if (key)
            QVERIFY2(error->contains(*key), qPrintable(*error));
    }

    // getErrorMessage turns a FormatException into the generic format text, not the key-bearing
    // what() text checked elsewhere.
    void aRejectionReadsAsAFormatFailure()
    {
        try {
            SalesReportModel::fromJson(parse(R"({"top_products": [{}]})"));
            // Reached only if fromJson returned, that is, if the empty top product was accepted.
            QFAIL("the reply was read");
        } catch (const FormatException &error) {
            QCOMPARE(getErrorMessage(error), QString("Invalid data format received."));
        }
    }

    // Sales figures read leniently: numeric text becomes its value, null and unreadable text
    // become 0, a quantity given as text reads as a number, and a category without a count gets 0
    // instead of a rejection.
    void salesReportReadsLeniently()
    {
        const auto report = SalesReportModel::fromJson(parse(R"({
            "total_sales": "1250.50", "total_profit": null, "sales_growth": "x",
            "top_products": [{"name": "Rice", "quantity": "5", "revenue": 500}],
            "category_data": [{"name": "Food", "sales": 300}]})"));
        QCOMPARE(report.totalSales, 1250.5);
        QCOMPARE(report.totalProfit, 0.0);
        QCOMPARE(report.salesGrowth, 0.0);
        QCOMPARE(report.topProducts.size(), 1);
        QCOMPARE(report.topProducts[0].quantity, 5.0);
        QCOMPARE(report.categoryData[0].count, 0);
    }

    // A sale with only an id takes fixed defaults. The numeric id 1234 becomes the text 1234. A
    // missing created_at stays absent, while a missing sale_date is empty text.
    void breakdownSalesTakeTheirDefaults()
    {
        const auto report = SalesBreakdownModel::fromJson(parse(R"({"sales": [{"id": 1234}, {"id": "s-2", "created_at": "2026-03-01T07:05:00Z", "sale_date": "2026-03-01"}]})"));
        const SaleBreakdownItem &bare = report.sales[0];
        QCOMPARE(bare.id, QString("1234"));
        QCOMPARE(bare.invoiceNumber, QString("N/A"));
        QCOMPARE(bare.customerName, QString("Walk-in Customer"));
        QCOMPARE(bare.paymentStatus, QString("paid"));
        QCOMPARE(bare.createdAt, std::optional<QString>());
        QCOMPARE(bare.saleDate, QString());
        QCOMPARE(report.sales[1].createdAt, std::optional<QString>("2026-03-01T07:05:00Z"));
    }

    // The expected maps list keys in reply order, not sorted. Amounts read leniently, so "x" gives
    // 0. Counts cut reals toward zero (3.7 to 3, -2.9 to -2), read null as 0 and keep the qint64
    // maximum, unlike the strict count rule. A list in place of the methods object gives an empty
    // map.
    void paymentMapsKeepTheReplyOrder()
    {
        const auto summary = DailySummaryModel::fromJson(parse(R"({
            "payment_methods": {"mobile_money": 200, "cash": "1500", "card": "x"},
            "payment_counts": {"cash": 3.7, "card": -2.9, "credit": null, "mobile_money": 9223372036854775807}})"));
        const DailySummaryModel::DoubleMap methods{{"mobile_money", 200.0}, {"cash", 1500.0}, {"card", 0.0}};
        QCOMPARE(summary.paymentMethods, methods);
        const DailySummaryModel::IntMap counts{
            {"cash", 3}, {"card", -2}, {"credit", 0}, {"mobile_money", std::numeric_limits<qint64>::max()}};
        QCOMPARE(summary.paymentCounts, counts);
        QVERIFY(DailySummaryModel::fromJson(parse(R"({"payment_methods": []})")).paymentMethods.isEmpty());
    }

    // An empty object reads as all zeros. isPositive is false at a net of 0, and the summary's
    // inflow reads numeric text.
    void emptyCashflowReadsAsZeros()
    {
        const auto report = CashflowReportModel::fromJson(Json::object());
        QCOMPARE(report.totalInflow, 0.0);
        QCOMPARE(report.netCashFlow, 0.0);
        QCOMPARE(report.inflows.total(), 0.0);
        QCOMPARE(report.outflows.total(), 0.0);
        QVERIFY(report.dailyFlow.isEmpty());
        QVERIFY(!report.isPositive());
        QCOMPARE(CashflowReportModel::fromJson(parse(R"({"summary": {"total_inflow": "1200.5"}})")).totalInflow, 1200.5);
    }

    // A flow line reads as a bare number, numeric text or an object's total; an object without
    // total reads 0.
    void flowAmounts_data()
    {
        QTest::addColumn<QString>("sales");
        QTest::addColumn<double>("expected");
        QTest::newRow("number") << "1500" << 1500.0;
        QTest::newRow("text") << R"("1500")" << 1500.0;
        QTest::newRow("object") << R"({"total": 1500, "count": 4})" << 1500.0;
        QTest::newRow("object without total") << R"({"count": 4})" << 0.0;
    }
    void flowAmounts()
    {
        QFETCH(QString, sales);
        QFETCH(double, expected);
        const auto report = CashflowReportModel::fromJson(Json::parse("{\"inflows\": {\"sales\": " + sales.toStdString() + "}}"));
        QCOMPARE(report.inflows.sales, expected);
    }

    // purchases holds supplier_orders plus the purchases total, 200 + 300 = 500, and total() adds
    // expenses and refunds: 500 + 50 + 25 = 575.
    void purchasesAddSupplierOrders()
    {
        const auto report = CashflowReportModel::fromJson(parse(
            R"({"outflows": {"supplier_orders": 200, "purchases": {"total": "300"}, "expenses": 50, "refunds": 25}})"));
        QCOMPARE(report.outflows.purchases, 500.0);
        QCOMPARE(report.outflows.total(), 575.0);
    }

    // A grouped reply maps sources to lists of day rows. The non-object row 7 and the text refunds
    // source add nothing, and days come out in date order. 2024-03-01 holds only the 40 expense,
    // so its net is -40. 2024-03-02 has inflow 100 and outflow 30 from the expense; the sales
    // row's outflow of 70 and the other source's day are not counted, so its net is 100 - 30 = 70.
    void groupedDailyFlowSumsDaysInDateOrder()
    {
        const auto days = CashflowReportModel::_parseDailyFlow(parse(R"({
            "sales": [{"payment_date__date": "2024-03-02", "inflow": 100}, {"date": "2024-03-02", "outflow": 70}],
            "expenses": [{"incurred_on": "2024-03-01", "outflow": 40}, {"incurred_on": "2024-03-02", "outflow": "30"}, 7],
            "refunds": "none", "other": [{"date": "2024-03-05", "outflow": 1}]})"));
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].date.date(), QDate(2024, 3, 1));
        QCOMPARE(days[0].inflow, 0.0);
        QCOMPARE(days[0].net, -40.0);
        QCOMPARE(days[1].date.date(), QDate(2024, 3, 2));
        QCOMPARE(days[1].inflow, 100.0);
        QCOMPARE(days[1].outflow, 30.0);
        QCOMPARE(days[1].net, 70.0);
    }

    // Grouping keys on the date text as given, so a timestamp and a bare date on the same day stay
    // two entries, with the bare date first.
    void groupedDaysKeepLongerKeysApart()
    {
        const auto days = CashflowReportModel::_parseDailyFlow(parse(R"({
            "sales": [{"date": "2024-03-01T10:00:00", "inflow": 5}, {"date": "2024-03-01", "inflow": 7}]})"));
        QCOMPARE(days.size(), 2);
        QCOMPARE(days[0].inflow, 7.0);
        QCOMPARE(days[1].inflow, 5.0);
    }

    // An array reply keeps rows in order, duplicates included. The first row's net is 100 - 40 =
    // 60, the second's unreadable net reads 0, and the third's given net of 9 stands despite its
    // inflow of 1. The undated last row takes the clock's now.
    void arrayDailyFlowKeepsOrderAndDuplicates()
    {
        // Pins now so the undated row has a known date; the scope's destructor clears the clock
        // instance when the slot ends.
        ManualClockScope clock(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        const auto days = CashflowReportModel::_parseDailyFlow(parse(R"([
            {"date": "2024-03-02", "inflow": 100, "outflow": 40},
            {"incurred_on": "2024-03-01", "net": "x"},
            {"date": "2024-03-02", "inflow": 1, "net": 9},
            {"inflow": 1}])"));
        QCOMPARE(days.size(), 4);
        QCOMPARE(days[0].net, 60.0);
        QCOMPARE(days[1].date.date(), QDate(2024, 3, 1));
        QCOMPARE(days[1].net, 0.0);
        QCOMPARE(days[2].net, 9.0);
        QCOMPARE(days[3].date, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }

    // A null category reads as Uncategorized. average() is total over count, 900 / 3 = 300, and 0
    // when the count is 0. A null incurred_on falls back to date, while an unreadable one takes
    // the clock's now.
    void expenseLines()
    {
        ManualClockScope clock(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        const auto report = ExpenseReportModel::fromJson(parse(R"({
            "summary": {"total_amount": "1200.50", "count": 3},
            "by_category": [{"category": null, "total": 500, "count": 0}, {"category": "Rent", "total": 900, "count": 3}],
            "by_date": [{"incurred_on": null, "date": "2024-03-01", "total": 5}, {"incurred_on": "bad"}]})"));
        QCOMPARE(report.totalAmount, 1200.5);
        QCOMPARE(report.byCategory[0].category, QString("Uncategorized"));
        QCOMPARE(report.byCategory[0].average(), 0.0);
        QCOMPARE(report.byCategory[1].average(), 300.0);
        QCOMPARE(report.byDate[0].date.date(), QDate(2024, 3, 1));
        QCOMPARE(report.byDate[1].date, QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
    }

    // Only the exact lower-case text inflow marks an inflow; a capitalised value or a missing flow
    // does not.
    void timelineFlowIsInflowOnlyWhenSpeltSo_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("inflow");
        QTest::newRow("inflow") << R"({"flow": "inflow"})" << true;
        QTest::newRow("capital") << R"({"flow": "Inflow"})" << false;
        QTest::newRow("no flow") << R"({})" << false;
    }
    void timelineFlowIsInflowOnlyWhenSpeltSo()
    {
        QFETCH(QString, item);
        QFETCH(bool, inflow);
        const auto timeline = CashflowTimelineModel::fromJson(Json::parse("{\"items\": [" + item.toStdString() + "]}"));
        QCOMPARE(timeline.items[0].isInflow(), inflow);
    }

    // Type matching ignores case, as IN and Sale show. purchase, return and void count as inward,
    // with purchase shown as Stock In. Unknown types such as damaged count as outward and are
    // shown as given.
    void movementTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("inward");
        QTest::addColumn<QString>("shown");
        QTest::newRow("IN") << "IN" << true << "Stock In";
        QTest::newRow("purchase") << "purchase" << true << "Stock In";
        QTest::newRow("Sale") << "Sale" << false << "Stock Out";
        QTest::newRow("return") << "return" << true << "Return";
        QTest::newRow("void") << "void" << true << "Void Restore";
        QTest::newRow("transfer") << "transfer" << false << "Transfer";
        QTest::newRow("adjustment") << "adjustment" << false << "Adjustment";
        QTest::newRow("damaged") << "damaged" << false << "damaged";
    }
    void movementTypes()
    {
        QFETCH(QString, type);
        QFETCH(bool, inward);
        QFETCH(QString, shown);
        Json reply = parse(R"({"movements": [{"product": "Rice", "quantity": "7", "date": "2024-03-01T10:00:00Z"}]})");
        // The type is written into the parsed Json, so one reply template serves every row.
        reply["movements"][0]["type"] = type.toStdString();
        const auto report = InventoryReportModel::fromJson(reply);
        QCOMPARE(report.movements[0].isInward(), inward);
        QCOMPARE(report.movements[0].typeDisplay(), shown);
        QCOMPARE(report.movements[0].quantity, 7.0);
    }

    // percentageOfAlert is quantity over alert as a percentage: 5 / 10 gives 50, and "10" reads as
    // 10 for 60. Critical holds at 50 but not at 60. Without an alert, quantity 1 gives 100. An
    // alert of 0 gives 0, and then only a quantity of 0 is critical. Unreadable quantity text
    // reads 0, which is critical.
    void lowStockShares_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<double>("percentage");
        QTest::addColumn<bool>("critical");
        QTest::newRow("half") << R"({"name": "A", "quantity": 5, "low_stock_alert": 10})" << 50.0 << true;
        QTest::newRow("above half") << R"({"name": "A", "quantity": 6, "low_stock_alert": "10"})" << 60.0 << false;
        QTest::newRow("no alert: 1") << R"({"name": "A", "quantity": 1})" << 100.0 << false;
        QTest::newRow("alert 0") << R"({"name": "A", "quantity": 3, "low_stock_alert": 0})" << 0.0 << false;
        QTest::newRow("alert 0, none held") << R"({"name": "A", "quantity": 0, "low_stock_alert": 0})" << 0.0 << true;
        QTest::newRow("quantity no number") << R"({"name": "A", "quantity": "x", "low_stock_alert": 4})" << 0.0 << true;
    }
    void lowStockShares()
    {
        QFETCH(QString, item);
        QFETCH(double, percentage);
        QFETCH(bool, critical);
        const auto report = InventoryReportModel::fromJson(Json::parse("{\"low_stock_items\": [" + item.toStdString() + "]}"));
        QCOMPARE(report.lowStockItems[0].percentageOfAlert(), percentage);
        QCOMPARE(report.lowStockItems[0].isCritical(), critical);
    }

    // An empty object gives zero totals and no movements or low-stock items.
    void emptyStockReportReadsAsZeros()
    {
        const auto report = InventoryReportModel::fromJson(Json::object());
        QCOMPARE(report.totalProducts, 0);
        QCOMPARE(report.totalStockValue, 0.0);
        QVERIFY(report.movements.isEmpty() && report.lowStockItems.isEmpty());
    }

private:
    // Installs a ManualClock fixed at the given time as the Clock instance, and clears the
    // instance on destruction so later slots do not see the pinned time.
    class ManualClockScope
    {
    public:
        explicit ManualClockScope(const QDateTime &now) { Clock::setInstance(std::make_shared<ManualClock>(now)); }
        ~ManualClockScope() { Clock::setInstance(nullptr); }
    };
};

TESOKA_TEST(ReportRecordsTest);
#include "ReportRecordsTest.moc"
