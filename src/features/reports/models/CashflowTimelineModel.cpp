/*
 * Reads the timeline reply. Both totals are read with the lenient number rule, and the items are
 * read through listOf. "net_flow" and "items_count" are read and thrown away, so a malformed one
 * can still reject the reply.
 */
#include "features/reports/models/CashflowTimelineModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

CashflowTimelineModel CashflowTimelineModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    CashflowTimelineModel timeline;
    timeline.totalInflow = _d(json::member(json, "total_inflow"));
    timeline.totalOutflow = _d(json::member(json, "total_outflow"));
    // Read only so that a malformed value rejects the reply.
    _d(json::member(json, "net_flow"));
    timeline.items = listOf<CashflowTimelineItem>(json, "items");
    // The result is discarded, as with "net_flow" above.
    ReportFields::count(json, "items_count");
    return timeline;
}

double CashflowTimelineModel::_d(const Json &value)
{
    return ReportFields::lenientNumber(value);
}

} // namespace reports
