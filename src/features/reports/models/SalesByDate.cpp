/*
 * Reads one day of the statement's sales, which needs a date that parseDate accepts.
 */
#include "features/reports/models/SalesByDate.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

SalesByDate SalesByDate::fromJson(const Json &json)
{
    using namespace ReportFields;
    SalesByDate day;
    // The date may come under any of three keys, and whichever is used, a failure names sale_date.
    const Json &date = firstPresent(json, {"sale_date", "created_at__date", "date"});
    if (!date.is_string())
        reject("sale_date", "an ISO 8601 date text");
    const auto parsed = parseDate(json::toQString(date.get<std::string>()));
    if (!parsed)
        reject("sale_date", "an ISO 8601 date text");
    day.date = *parsed;
    day.count = ReportFields::count(json, "count");
    lenientNumber(json, "total_sales");
    return day;
}

} // namespace reports
