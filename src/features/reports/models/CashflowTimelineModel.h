#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/CashflowTimelineItem.h"

#include <QList>

namespace reports {

// Every money movement of a range, in the backend's order.
struct CashflowTimelineModel
{
    double totalInflow = 0.0;
    double totalOutflow = 0.0;
    QList<CashflowTimelineItem> items;

    static CashflowTimelineModel fromJson(const Json &json);
    // The lenient number rule.
    static double _d(const Json &value);
};

} // namespace reports
