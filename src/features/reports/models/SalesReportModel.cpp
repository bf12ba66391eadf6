/*
 * Fills the sales report from its reply. It keeps the totals, growth, top products and categories,
 * and reads further fields only to pass them through the ReportFields readers.
 */
#include "features/reports/models/SalesReportModel.h"

#include "features/reports/models/ReportFields.h"
#include "features/reports/models/SalesDataPoint.h"

namespace reports {

SalesReportModel SalesReportModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    SalesReportModel report;
    report.totalSales = lenientNumber(json, "total_sales");
    report.totalProfit = lenientNumber(json, "total_profit");
    // Read only so that a malformed value rejects the reply.
    lenientNumber(json, "total_expenses");
    // Each count's result is dropped, since SalesReportModel has no field for these four.
    for (const char *key : {"total_items_sold", "total_orders", "total_products", "low_stock_count"})
        ReportFields::count(json, key);
    report.salesGrowth = lenientNumber(json, "sales_growth");
    report.profitGrowth = lenientNumber(json, "profit_growth");
    report.topProducts = listOf<TopProductItem>(json, "top_products");
    // The daily series is parsed and dropped.
    listOf<SalesDataPoint>(json, "sales_data");
    report.categoryData = listOf<CategorySalesItem>(json, "category_data");
    return report;
}

} // namespace reports
