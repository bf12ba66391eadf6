// Reads a year of report replies from JSON text into their records, as the
// report client does with each 200 reply, against the bare JSON parse of the
// same text measured in the same run (best of 20 rounds each). The budget:
// parsing and reading a reply costs at most 3 times its bare parse.
#include "core/utils/Json.h"
#include "features/reports/models/CashflowReportModel.h"
#include "features/reports/models/FinancialReportModel.h"
#include "features/reports/models/ProfitBreakdownModel.h"

#include <QCoreApplication>
#include <QDate>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Each measurement is the fastest of 20 timed calls, taken after one untimed warm-up call in
// bestMs.
constexpr int rounds = 20;
const QDate firstDay(2025, 1, 1);

// Gives the ISO date that is index days after firstDay. For example, day(31) is "2025-02-01" and
// day(364) is "2025-12-31".
std::string day(int index)
{
    return firstDay.addDays(index).toString(Qt::ISODate).toStdString();
}

// The grouped daily flow of a year: about 44 sale rows and a few expense rows a day.
std::string cashflowText()
{
    Json sales = Json::array();
    Json expenses = Json::array();
    for (int d = 0; d < 365; ++d) {
        // Each day gets 40 + d % 9 sale rows, which is 40 to 48. Over 365 days that makes 16,050
        // rows. The expense loop adds d % 3 rows a day, 364 rows in all.
        for (int i = 0; i < 40 + d % 9; ++i)
            sales.push_back({{"payment_date__date", day(d)}, {"inflow", std::to_string(1000 + i * 25) + ".00"}});
        for (int i = 0; i < d % 3; ++i)
            expenses.push_back({{"incurred_on", day(d)}, {"outflow", 15000.0 + i}});
    }
    // The summary also mixes a string total_inflow with numeric totals. The zero
    // customer_payments, supplier_orders, purchases and refunds fields are included here even
    // though they are empty.
    return Json{{"summary", {{"total_inflow", "1200000.00"}, {"total_outflow", 800000.0}, {"net_cash_flow", 400000.0}}},
                {"inflows", {{"sales", {{"total", 1200000.0}, {"count", 16000}}}, {"customer_payments", 0}}},
                {"outflows", {{"expenses", 800000.0}, {"supplier_orders", 0}, {"purchases", 0}, {"refunds", 0}}},
                {"daily_flow", {{"sales", sales}, {"expenses", expenses}}}}
        .dump();
}

std::string profitLossText()
{
    Json byDate = Json::array();
    for (int d = 0; d < 365; ++d)
        byDate.push_back({{"sale_date", day(d)}, {"count", 30 + d % 17}, {"total_sales", "150000.00"}});
    Json categories = Json::array();
    for (int c = 0; c < 12; ++c)
        categories.push_back({{"category", "Category " + std::to_string(c)}, {"total", 50000.0 * (c + 1)}});
    return Json{{"revenue", 54750000.0}, {"cogs", 40000000.0}, {"gross_profit", 14750000.0}, {"gross_margin", 26.9},
                {"total_expenses", 6000000.0}, {"net_income", 8750000.0}, {"net_margin", 15.98},
                {"expenses_by_category", categories}, {"sales_count", 12000}, {"sales_by_date", byDate}}
        .dump();
}

std::string profitBreakdownText()
{
    Json sales = Json::array();
    // The loop builds 5,000 sales of 3 lines each, so the reader walks 15,000 line objects. Every
    // customer_name is null.
    for (int s = 0; s < 5000; ++s) {
        Json lines = Json::array();
        for (int l = 0; l < 3; ++l)
            lines.push_back({{"product_name", "Product " + std::to_string(l)}, {"quantity", 1 + l},
                             {"unit_price", "2500.00"}, {"cost_price", "1800.00"}, {"total_price", 2500.0 * (1 + l)}});
        sales.push_back({{"id", s}, {"invoice_number", "INV-" + std::to_string(s)}, {"sale_date", "2025-03-01T10:15:00Z"},
                         {"created_at", "2025-03-01T10:15:00.123456Z"}, {"total", "15000.00"}, {"cogs", 10800.0},
                         {"profit", 4200.0}, {"profit_margin", 28.0}, {"customer_name", nullptr}, {"items", lines}});
    }
    return Json{{"total_sales", 75000000.0}, {"total_cogs", 54000000.0}, {"total_profit", 21000000.0},
                {"profit_margin", 28.0}, {"sales_count", 5000}, {"sales", sales}}
        .dump();
}

// Calls work once untimed, then 20 times under a steady clock, and returns the smallest time in
// milliseconds. The returned sizes are summed into a checksum.
double bestMs(const std::function<std::size_t()> &work)
{
    double best = 1e300;
    std::size_t checksum = work(); // warm-up
    for (int round = 0; round < rounds; ++round) {
        const auto before = std::chrono::steady_clock::now();
        checksum += work();
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - before;
        best = std::min(best, took.count());
    }
    // Testing the checksum means every call's result is used. It is only zero when each call
    // returned zero.
    if (checksum == 0)
        std::printf("(empty)\n");
    return best;
}

bool measure(const char *name, const std::string &text, const std::function<std::size_t(const Json &)> &read)
{
    // The floor parses the text and returns the size of the top-level object. For the cashflow
    // text that size is 4.
    const double parse = bestMs([&] { return Json::parse(text).size(); });
    // The timed read includes its own parse, so the ratio cannot fall much below 1. For example,
    // parse 10 ms and read 25 ms gives 2.5, which is ok, while 31 ms gives 3.1, which is over
    // budget.
    const double full = bestMs([&] { return read(Json::parse(text)); });
    const double ratio = full / parse;
    const bool within = ratio <= 3.0;
    std::printf("%-22s %8.1f kB  parse %7.2f ms  parse+read %7.2f ms  ratio %.2f  %s\n", name, text.size() / 1024.0,
                parse, full, ratio, within ? "ok" : "OVER BUDGET");
    return within;
}

} // namespace

// All three measures run even after one goes over, because ok is combined with &= rather than
// returning early. The exit code is 1 if any of them went over.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    using namespace reports;
    bool ok = measure("cashflow (grouped)", cashflowText(),
                      [](const Json &j) { return std::size_t(CashflowReportModel::fromJson(j).dailyFlow.size()); });
    ok &= measure("profit and loss", profitLossText(),
                  [](const Json &j) { return std::size_t(FinancialReportModel::fromJson(j).expensesByCategory.size()); });
    ok &= measure("profit breakdown", profitBreakdownText(),
                  [](const Json &j) { return std::size_t(ProfitBreakdownModel::fromJson(j).sales.size()); });
    std::printf("report readers, parse and read against the bare parse (budget 3x): %s\n",
                ok ? "within" : "OVER BUDGET");
    return ok ? 0 : 1;
}
