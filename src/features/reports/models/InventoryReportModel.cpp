/*
 * Reads the stock overview. The counts and stock value come from the nested "summary", which may
 * be absent, and the movement and low-stock lists go through their own readers. A non-object
 * "summary" or a count that is not whole rejects the reply.
 */
#include "features/reports/models/InventoryReportModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

InventoryReportModel InventoryReportModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    InventoryReportModel report;
    const Json &summary = objectOrEmpty(json, "summary");
    report.totalProducts = ReportFields::count(summary, "total_products");
    report.lowStock = ReportFields::count(summary, "low_stock");
    report.outOfStock = ReportFields::count(summary, "out_of_stock");
    report.totalStockValue = lenientNumber(summary, "total_stock_value");
    report.movements = listOf<StockMovementItem>(json, "movements");
    report.lowStockItems = listOf<LowStockItem>(json, "low_stock_items");
    return report;
}

} // namespace reports
