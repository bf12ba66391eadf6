/*
 * Reads one day of cash flow. The date comes from the first present of five keys, "date" first.
 * Inflow and outflow are read leniently, and net is derived when it is not sent.
 */
#include "features/reports/models/DailyCashflow.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

DailyCashflow DailyCashflow::fromJson(const Json &json)
{
    using namespace ReportFields;
    DailyCashflow day;
    day.date = dateOrNow(firstPresent(json, {"date", "payment_date__date", "paid_at__date", "created_at__date", "incurred_on"}));
    day.inflow = lenientNumber(json, "inflow");
    day.outflow = lenientNumber(json, "outflow");
    // A missing or null net is derived: 50 in and 80 out gives -30. A net that is sent is kept
    // even if it disagrees.
    day.net = json::isNullOrMissing(json, "net") ? day.inflow - day.outflow : lenientNumber(json, "net");
    return day;
}

} // namespace reports
