/*
 * Reads a profit and loss statement. Each figure is a lenient number that falls back to 0, and the
 * expense lines are read as ExpenseCategory records. "sales_count" and "sales_by_date" are parsed,
 * then dropped.
 */
#include "features/reports/models/FinancialReportModel.h"

#include "features/reports/models/ReportFields.h"
#include "features/reports/models/SalesByDate.h"

namespace reports {

FinancialReportModel FinancialReportModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    FinancialReportModel report;
    report.revenue = lenientNumber(json, "revenue");
    report.cogs = lenientNumber(json, "cogs");
    report.grossProfit = lenientNumber(json, "gross_profit");
    report.grossMargin = lenientNumber(json, "gross_margin");
    report.totalExpenses = lenientNumber(json, "total_expenses");
    report.netIncome = lenientNumber(json, "net_income");
    report.netMargin = lenientNumber(json, "net_margin");
    report.expensesByCategory = listOf<ExpenseCategory>(json, "expenses_by_category");
    // Read only so that a malformed value rejects the statement.
    ReportFields::count(json, "sales_count");
    // The parsed list is discarded; only a failure while reading it has an effect.
    listOf<SalesByDate>(json, "sales_by_date");
    return report;
}

} // namespace reports
