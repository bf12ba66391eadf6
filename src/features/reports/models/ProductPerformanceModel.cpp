/*
 * Reads the per-product report: the totals, then the product list, each element through
 * ProductPerformanceItem::fromJson.
 */
#include "features/reports/models/ProductPerformanceModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ProductPerformanceModel ProductPerformanceModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    ProductPerformanceModel report;
    report.totalRevenue = lenientNumber(json, "total_revenue");
    report.totalProfit = lenientNumber(json, "total_profit");
    report.totalItemsSold = ReportFields::count(json, "total_items_sold");
    // Not kept; it is read so that a count that is not a whole number rejects the report.
    ReportFields::count(json, "products_count");
    report.products = listOf<ProductPerformanceItem>(json, "products");
    return report;
}

} // namespace reports
