#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// One money movement of the cashflow timeline.
struct CashflowTimelineItem
{
    QString type;  // "sale", "expense", "purchase"...
    QString flow;  // "inflow" or "outflow"
    double amount = 0.0;
    QString date;  // as sent; parsed only for display
    QString title;
    QString subtitle;

    // Only "inflow" exactly is money in.
    bool isInflow() const { return flow == QLatin1String("inflow"); }
    static CashflowTimelineItem fromJson(const Json &json);
};

} // namespace reports
