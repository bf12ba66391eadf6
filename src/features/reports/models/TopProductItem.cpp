/*
 * Reads one best-selling product from its reply: a required name, plus quantity and revenue as
 * numbers.
 */
#include "features/reports/models/TopProductItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

TopProductItem TopProductItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    TopProductItem item;
    item.name = requiredText(json, "name");
    item.quantity = lenientNumber(json, "quantity");
    item.revenue = lenientNumber(json, "revenue");
    return item;
}

} // namespace reports
