/*
 * Builds the demo backend's report answers and registers each under its "/reports/..." path in
 * seedDemoReports, after installReportRoutes has run. The sales and profit breakdowns are computed
 * on every request: salesInRange picks the non-voided "/sales/" records of the requested local
 * days, costOf prices their lines at the "/products/" cost prices, and numberOf reads numbers that
 * may be stored as text. The other answers hold fixed figures. The profit-loss, expenses, cashflow
 * and timeline answers build their dated series from Clock's date at each request, so those dates
 * follow the current day.
 */
#include "DemoReports.h"

#include "BackendDouble.h"
#include "ReportRoutes.h"

#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"

#include <QDate>

namespace {

// Reads a JSON number, or a number held as text such as "1500.00". Any other value, and text that
// does not parse, counts as 0.
double numberOf(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>()).toDouble();
    return 0.0;
}

// The date as "yyyy-MM-dd" text, the form used by the dated rows of the fixed reports.
std::string day(const QDate &date)
{
    return json::toStd(date.toString(Qt::ISODate));
}

// The sales of the request's range ("start_date" to "end_date", local days;
// today without them), not voided, newest first as stored.
std::vector<Json> salesInRange(BackendDouble &backend, const RecordedRequest &request)
{
    // An absent or malformed bound parses to an invalid QDate, and that bound then falls back to
    // today. A request with neither bound covers only today; one with only start_date runs up to
    // today.
    const QDate today = Clock::now().date();
    const QDate start = QDate::fromString(request.queryValue(QStringLiteral("start_date")).value_or(QString()), Qt::ISODate);
    const QDate end = QDate::fromString(request.queryValue(QStringLiteral("end_date")).value_or(QString()), Qt::ISODate);
    std::vector<Json> found;
    if (!backend.hasCollection(QStringLiteral("/sales/")))
        return found;
    for (const Json &sale : backend.collection(QStringLiteral("/sales/")).items()) {
        // Sales whose sale_date does not parse are skipped along with voided ones.
        const auto time = IsoDateTime::tryParse(json::stringOr(sale, "sale_date"));
        if (!time || json::member(sale, "is_void") == Json(true))
            continue;
        // Days are compared in local time, so a sale stamped in UTC near midnight can fall on the
        // neighbouring local day.
        const QDate saleDay = time->toLocalTime().date();
        // Both bounds are inclusive. Inserting at the front reverses the collection's order, so
        // the last stored sale comes first.
        if (saleDay >= (start.isValid() ? start : today) && saleDay <= (end.isValid() ? end : today))
            found.insert(found.begin(), sale);
    }
    return found;
}

// Cost of goods of one sale: each line's quantity times the current cost_price of its product. A
// line whose product is not in "/products/" adds nothing. For example, 3 units at a cost price of
// "2500" add 7500.
double costOf(BackendDouble &backend, const Json &sale)
{
    double cost = 0.0;
    for (const Json &line : json::member(sale, "items")) {
        const auto product = backend.collection(QStringLiteral("/products/")).get(json::stringOr(line, "product_id"));
        if (product)
            cost += numberOf(json::member(*product, "cost_price")) * numberOf(json::member(line, "quantity"));
    }
    return cost;
}

// Sales without a text customer_name are reported as walk-in sales.
Json customerOf(const Json &sale)
{
    const Json &name = json::member(sale, "customer_name");
    return name.is_string() ? name : Json("Walk-in Customer");
}

// Answers sales_breakdown with one summary row per sale in range, including its line count, plus
// the grand total and count. created_at repeats sale_date.
Json salesBreakdown(BackendDouble &backend, const RecordedRequest &request)
{
    Json sales = Json::array();
    double total = 0.0;
    for (const Json &sale : salesInRange(backend, request)) {
        total += numberOf(sale["total"]);
        sales.push_back({{"id", sale["id"]},
                         {"invoice_number", sale["invoice_number"]},
                         {"sale_date", sale["sale_date"]},
                         {"created_at", sale["sale_date"]},
                         {"total", numberOf(sale["total"])},
                         {"customer_name", customerOf(sale)},
                         {"payment_status", sale["payment_status"]},
                         {"payment_method", sale["payment_method"]},
                         {"items_count", qint64(json::member(sale, "items").size())}});
    }
    return Json{{"total_sales", total}, {"sales_count", qint64(sales.size())}, {"sales", sales}};
}

// Answers profit_breakdown. Per sale, revenue is its total and cogs comes from costOf, so profit
// is total minus cost and the margin is profit as a percent of total. For example, a total of
// 20000 with a cost of 15000 gives a profit of 5000 and a margin of 25. The report totals use the
// same formulas over all sales in range.
Json profitBreakdown(BackendDouble &backend, const RecordedRequest &request)
{
    Json sales = Json::array();
    double revenue = 0.0;
    double cogs = 0.0;
    for (const Json &sale : salesInRange(backend, request)) {
        // A zero total gives a margin of 0 instead of dividing by zero, both here and for the
        // report total.
        const double total = numberOf(sale["total"]);
        const double cost = costOf(backend, sale);
        revenue += total;
        cogs += cost;
        Json lines = Json::array();
        for (const Json &line : json::member(sale, "items")) {
            lines.push_back({{"product_name", line["product_name"]},
                             {"quantity", line["quantity"]},
                             {"unit_price", numberOf(line["unit_price"])},
                             {"total_price", numberOf(line["total_price"])}});
        }
        sales.push_back({{"id", sale["id"]},
                         {"invoice_number", sale["invoice_number"]},
                         {"sale_date", sale["sale_date"]},
                         {"created_at", sale["sale_date"]},
                         {"total", total},
                         {"cogs", cost},
                         {"profit", total - cost},
                         {"profit_margin", total > 0 ? (total - cost) / total * 100.0 : 0.0},
                         {"customer_name", customerOf(sale)},
                         {"items", lines}});
    }
    return Json{{"total_sales", revenue},
                {"total_cogs", cogs},
                {"total_profit", revenue - cogs},
                {"profit_margin", revenue > 0 ? (revenue - cogs) / revenue * 100.0 : 0.0},
                {"sales_count", qint64(sales.size())},
                {"sales", sales}};
}

// Fixed figures that do not depend on the request; sales_data is sent empty.
Json salesReport()
{
    return Json::parse(R"({
        "total_sales": 4865000.0, "total_profit": 1312500.0, "total_expenses": 1843000.0,
        "total_items_sold": 1342, "total_orders": 386, "total_products": 9, "low_stock_count": 2,
        "sales_growth": 12.4, "profit_growth": -3.2,
        "top_products": [
            {"name": "Rice 1kg", "quantity": 310, "revenue": 1395000.0},
            {"name": "Orange Juice 1L", "quantity": 145, "revenue": 725000.0},
            {"name": "Digestive Biscuits", "quantity": 180, "revenue": 630000.0},
            {"name": "Toothpaste 100ml", "quantity": 96, "revenue": 432000.0},
            {"name": "Bar Soap", "quantity": 150, "revenue": 375000.0}],
        "sales_data": [],
        "category_data": [
            {"name": "Groceries", "sales": 2150000.0, "count": 512},
            {"name": "Beverages", "sales": 1320000.0, "count": 438},
            {"name": "Snacks", "sales": 845000.0, "count": 246},
            {"name": "Personal Care", "sales": 550000.0, "count": 146}]
    })");
}

// Fixed product ranking, the same on every request.
Json productPerformance()
{
    return Json::parse(R"({
        "total_revenue": 4865000.0, "total_profit": 1312500.0, "total_items_sold": 1342, "products_count": 5,
        "products": [
            {"id": 6, "name": "Rice 1kg", "quantity_sold": 310, "revenue": 1395000.0, "cost": 1178000.0,
             "profit": 217000.0, "profit_margin": 15.6, "transactions": 204},
            {"id": 2, "name": "Orange Juice 1L", "quantity_sold": 145, "revenue": 725000.0, "cost": 507500.0,
             "profit": 217500.0, "profit_margin": 30.0, "transactions": 121},
            {"id": 4, "name": "Digestive Biscuits", "quantity_sold": 180, "revenue": 630000.0, "cost": 450000.0,
             "profit": 180000.0, "profit_margin": 28.6, "transactions": 133},
            {"id": 9, "name": "Toothpaste 100ml", "quantity_sold": 96, "revenue": 432000.0, "cost": 288000.0,
             "profit": 144000.0, "profit_margin": 33.3, "transactions": 88},
            {"id": 8, "name": "Bar Soap", "quantity_sold": 150, "revenue": 375000.0, "cost": 225000.0,
             "profit": 150000.0, "profit_margin": 40.0, "transactions": 97}]
    })");
}

// Fixed day totals. Only date comes from the request, echoed as sent, or empty text when the query
// has none.
Json dailySummary(const RecordedRequest &request)
{
    Json summary = Json::parse(R"({
        "total_sales": 1486000.0, "total_transactions": 42, "avg_transaction": 35381.0,
        "gross_profit": 401000.0, "profit_margin": 27.0, "cogs": 1085000.0, "expected_cash": 912000.0,
        "payment_methods": {"cash": 912000.0, "mobile_money": 386000.0, "card": 188000.0, "credit": 0.0},
        "payment_counts": {"cash": 27, "mobile_money": 10, "card": 5}
    })");
    summary["date"] = json::toStd(request.queryValue(QStringLiteral("date")).value_or(QString()));
    return summary;
}

Json profitLoss(const QDate &today)
{
    Json byDate = Json::array();
    // Thirty rows ending today, oldest first. count cycles through 10 to 16 by back % 7, and
    // total_sales through 150000 to 170000 by back % 5. For example, back 29 gives count 11 and
    // 170000, and today gives 10 and 150000. The summary figures below are fixed, independent of
    // these rows.
    for (int back = 29; back >= 0; --back)
        byDate.push_back({{"sale_date", day(today.addDays(-back))}, {"count", 10 + back % 7}, {"total_sales", 150000.0 + 5000.0 * (back % 5)}});
    Json report = Json::parse(R"({
        "revenue": 4865000.0, "cogs": 3552500.0, "gross_profit": 1312500.0, "gross_margin": 27.0,
        "total_expenses": 843000.0, "net_income": 469500.0, "net_margin": 9.65,
        "expenses_by_category": [
            {"category": "Rent", "total": 400000.0}, {"category": "Salaries", "total": 250000.0},
            {"category": "Utilities", "total": 118000.0}, {"category": "Transport", "total": 75000.0}],
        "sales_count": 386
    })");
    report["sales_by_date"] = byDate;
    return report;
}

Json expenses(const QDate &today)
{
    Json byDate = Json::array();
    // Days back and totals pair up by index, so both arrays must keep the nine entries the loop
    // expects.
    const int days[] = {28, 21, 15, 12, 9, 6, 3, 1, 0};
    const double totals[] = {400000, 36000, 120000, 250000, 55000, 60000, 42000, 85000, 15000};
    for (int i = 0; i < 9; ++i)
        byDate.push_back({{"incurred_on", day(today.addDays(-days[i]))}, {"total", totals[i]}, {"count", 1}});
    // total_amount is sent as text, while the category and daily totals are numbers.
    Json report = Json::parse(R"({
        "summary": {"total_amount": "1083000.00", "count": 9},
        "by_category": [
            {"category": "Rent", "total": 400000.0, "count": 1},
            {"category": "Salaries", "total": 250000.0, "count": 1},
            {"category": "Utilities", "total": 182000.0, "count": 3},
            {"category": "Transport", "total": 75000.0, "count": 2},
            {"category": null, "total": 176000.0, "count": 2}]
    })");
    report["by_date"] = byDate;
    return report;
}

Json cashflow(const QDate &today)
{
    Json daily = Json::array();
    // Fourteen rows ending today, oldest first.
    for (int back = 13; back >= 0; --back) {
        // Inflow steps through 140000 to 176000. For example, back 13 gives 140000 + 9000 × (91 %
        // 5 = 1) = 149000.
        const double in = 140000.0 + 9000.0 * ((back * 7) % 5);
        // Every fourth day back, today included, has a 180000 outflow; the others have 45000 to
        // 55000. For example, back 13 gives 45000 + 5000 × (13 % 3 = 1) = 50000, so its net is
        // 99000.
        const double out = back % 4 == 0 ? 180000.0 : 45000.0 + 5000.0 * (back % 3);
        daily.push_back({{"date", day(today.addDays(-back))}, {"inflow", in}, {"outflow", out}, {"net", in - out}});
    }
    Json report = Json::parse(R"({
        "summary": {"total_inflow": 5245000.0, "total_outflow": 4636000.0, "net_cash_flow": 609000.0},
        "inflows": {"sales": {"total": 4865000.0, "count": 386}, "customer_payments": {"total": 380000.0, "count": 12}},
        "outflows": {"expenses": {"total": 1083000.0, "count": 9}, "supplier_orders": {"total": 1200000.0, "count": 2},
                     "purchases": {"total": 2300000.0, "count": 5}, "refunds": {"total": 53000.0, "count": 3}}
    })");
    report["daily_flow"] = daily;
    return report;
}

// Six fixed movements, each dated that many days before today at 10:30 local time and sent as UTC.
Json cashflowTimeline(const RecordedRequest &request, const QDate &today)
{
    struct Movement { const char *type; const char *flow; double amount; int daysAgo; const char *title; const char *subtitle; };
    const Movement movements[] = {
        {"sale", "inflow", 45000, 0, "Sale INV-0006", "Cash"},
        {"expense", "outflow", 15000, 0, "Boda boda deliveries", "Transport"},
        {"sale", "inflow", 120000, 1, "Sale INV-0005", "Mobile Money"},
        {"customer_payment", "inflow", 80000, 2, "Payment from Grace Namutebi", "Credit repayment"},
        {"purchase", "outflow", 460000, 4, "Purchase from Kampala Wholesale Ltd", "Rice 1kg x 120"},
        {"expense", "outflow", 800000, 28, "Monthly rent", "Rent"},
    };
    const QString type = request.queryValue(QStringLiteral("type")).value_or(QString());
    Json items = Json::array();
    double in = 0, out = 0;
    for (const Movement &m : movements) {
        // A type of "inflow" or "outflow" keeps only that flow, and any other non-empty type keeps
        // nothing. Each kept amount is added to the total its flow names, so the totals and
        // items_count cover only the kept items.
        if (!type.isEmpty() && type != QLatin1String(m.flow))
            continue;
        (QLatin1String(m.flow) == QLatin1String("inflow") ? in : out) += m.amount;
        items.push_back({{"type", m.type}, {"flow", m.flow}, {"amount", m.amount},
                         {"date", json::toStd(QDateTime(today.addDays(-m.daysAgo), QTime(10, 30)).toUTC().toString(Qt::ISODate))},
                         {"title", m.title}, {"subtitle", m.subtitle}});
    }
    return Json{{"total_inflow", in}, {"total_outflow", out}, {"net_flow", in - out},
                {"items", items}, {"items_count", qint64(items.size())}};
}

} // namespace

// The breakdown routes capture backend by reference, so the double must outlive them. They read
// "/sales/" at request time, so sales added after seeding appear in them. The dated reports read
// Clock on each request rather than once at seeding.
void seedDemoReports(BackendDouble &backend)
{
    installReportRoutes(backend);
    setReport(backend, QStringLiteral("/reports/sales_breakdown/"),
              [&backend](const RecordedRequest &request) { return salesBreakdown(backend, request); });
    setReport(backend, QStringLiteral("/reports/profit_breakdown/"),
              [&backend](const RecordedRequest &request) { return profitBreakdown(backend, request); });
    setReport(backend, QStringLiteral("/reports/sales/"), salesReport());
    setReport(backend, QStringLiteral("/reports/product_performance/"), productPerformance());
    setReport(backend, QStringLiteral("/reports/daily_summary/"), ReportAnswer(dailySummary));
    setReport(backend, QStringLiteral("/reports/profit_loss/"), [](const RecordedRequest &) { return profitLoss(Clock::now().date()); });
    setReport(backend, QStringLiteral("/reports/expenses/"), [](const RecordedRequest &) { return expenses(Clock::now().date()); });
    setReport(backend, QStringLiteral("/reports/cashflow/"), [](const RecordedRequest &) { return cashflow(Clock::now().date()); });
    setReport(backend, QStringLiteral("/reports/cashflow_timeline/"),
              [](const RecordedRequest &request) { return cashflowTimeline(request, Clock::now().date()); });
}
