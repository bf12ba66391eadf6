/*
 * Reads one day of the sales series: a required date under "date" and a number under "amount".
 */
#include "features/reports/models/SalesDataPoint.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

SalesDataPoint SalesDataPoint::fromJson(const Json &json)
{
    using namespace ReportFields;
    SalesDataPoint point;
    point.date = requiredDate(json, "date");
    point.amount = lenientNumber(json, "amount");
    return point;
}

} // namespace reports
