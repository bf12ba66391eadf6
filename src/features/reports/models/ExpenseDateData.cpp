/*
 * Reads one day's expenses. The date comes from "incurred_on" when that member is not null, else
 * from "date", and is the current time when the chosen value does not parse.
 */
#include "features/reports/models/ExpenseDateData.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ExpenseDateData ExpenseDateData::fromJson(const Json &json)
{
    using namespace ReportFields;
    ExpenseDateData day;
    day.date = dateOrNow(firstPresent(json, {"incurred_on", "date"}));
    day.total = lenientNumber(json, "total");
    day.count = ReportFields::count(json, "count");
    return day;
}

} // namespace reports
