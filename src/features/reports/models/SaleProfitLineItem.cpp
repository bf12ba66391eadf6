/*
 * Fills one product line of a profit sale from its reply object, with the struct's initial name as
 * textOr's fallback.
 */
#include "features/reports/models/SaleProfitLineItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

SaleProfitLineItem SaleProfitLineItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    SaleProfitLineItem line;
    line.productName = textOr(json, "product_name", line.productName);
    line.quantity = ReportFields::count(json, "quantity");
    line.unitPrice = lenientNumber(json, "unit_price");
    // cost_price is read but not kept.
    lenientNumber(json, "cost_price");
    line.totalPrice = lenientNumber(json, "total_price");
    return line;
}

} // namespace reports
