/*
 * Reads a period's profit breakdown. Totals and margin are lenient numbers that fall back to 0,
 * the sale count must be a whole number or the reply is rejected, and each sale is read through
 * SaleProfitItem::fromJson.
 */
#include "features/reports/models/ProfitBreakdownModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ProfitBreakdownModel ProfitBreakdownModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    ProfitBreakdownModel report;
    report.totalSales = lenientNumber(json, "total_sales");
    report.totalCogs = lenientNumber(json, "total_cogs");
    report.totalProfit = lenientNumber(json, "total_profit");
    report.profitMargin = lenientNumber(json, "profit_margin");
    report.salesCount = ReportFields::count(json, "sales_count");
    report.sales = listOf<SaleProfitItem>(json, "sales");
    return report;
}

} // namespace reports
