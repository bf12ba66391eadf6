/*
 * Reads one category's sales row. The name must be present, since requiredText is used, while
 * sales is read leniently and count through ReportFields::count.
 */
#include "features/reports/models/CategorySalesItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

CategorySalesItem CategorySalesItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    CategorySalesItem item;
    item.name = requiredText(json, "name");
    item.sales = lenientNumber(json, "sales");
    item.count = ReportFields::count(json, "count");
    return item;
}

} // namespace reports
