/*
 * Reads one product's performance row. The name keeps "Unknown" when absent or null, amounts fall
 * back to 0, and counts must be whole numbers.
 */
#include "features/reports/models/ProductPerformanceItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ProductPerformanceItem ProductPerformanceItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    ProductPerformanceItem item;
    // An id sent as a number becomes its text, so 42 gives "42"; an absent or null id gives empty
    // text.
    item.id = anyAsText(json, "id").value_or(QString());
    item.name = textOr(json, "name", item.name);
    item.quantitySold = ReportFields::count(json, "quantity_sold");
    item.revenue = lenientNumber(json, "revenue");
    lenientNumber(json, "cost");
    item.profit = lenientNumber(json, "profit");
    item.profitMargin = lenientNumber(json, "profit_margin");
    item.transactions = ReportFields::count(json, "transactions");
    return item;
}

} // namespace reports
