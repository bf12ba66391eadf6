/*
 * Reads one timeline movement. The text fields go through textOr and the amount through
 * lenientNumber. The date is whatever text anyAsText gives, or empty when it gives none.
 */
#include "features/reports/models/CashflowTimelineItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

// The stored flow text alone decides isInflow, so any value other than "inflow" reads as outflow.
CashflowTimelineItem CashflowTimelineItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    CashflowTimelineItem item;
    item.type = textOr(json, "type");
    item.flow = textOr(json, "flow");
    item.amount = lenientNumber(json, "amount");
    item.date = anyAsText(json, "date").value_or(QString());
    item.title = textOr(json, "title");
    item.subtitle = textOr(json, "subtitle");
    return item;
}

} // namespace reports
