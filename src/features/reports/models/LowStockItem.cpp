/*
 * Reads one low-stock product. The name must be text, and the alert level is 1 when absent or null
 * but rejects text that is not a decimal.
 */
#include "features/reports/models/LowStockItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

LowStockItem LowStockItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    LowStockItem item;
    item.name = requiredText(json, "name");
    item.quantity = lenientNumber(json, "quantity");
    item.lowStockAlert = strictDecimal(json, "low_stock_alert", 1.0);
    return item;
}

} // namespace reports
