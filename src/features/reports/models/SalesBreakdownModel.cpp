/*
 * Fills a period's sales breakdown from its reply: the total, the count, and the "sales" array
 * read through listOf as SaleBreakdownItem values.
 */
#include "features/reports/models/SalesBreakdownModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

SalesBreakdownModel SalesBreakdownModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    SalesBreakdownModel report;
    report.totalSales = lenientNumber(json, "total_sales");
    report.salesCount = ReportFields::count(json, "sales_count");
    report.sales = listOf<SaleBreakdownItem>(json, "sales");
    return report;
}

} // namespace reports
