#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/CashflowInflows.h"
#include "features/reports/models/CashflowOutflows.h"
#include "features/reports/models/DailyCashflow.h"

#include <QList>

namespace reports {

// The money in and out of a range, with its days.
struct CashflowReportModel
{
    double totalInflow = 0.0;
    double totalOutflow = 0.0;
    double netCashFlow = 0.0;
    CashflowInflows inflows;
    CashflowOutflows outflows;
    QList<DailyCashflow> dailyFlow;

    bool isPositive() const { return netCashFlow > 0; }

    static CashflowReportModel fromJson(const Json &json);
    // The days of "daily_flow": an array of day objects as sent, or the
    // grouped form (rows per kind of movement) summed per day in date order.
    static QList<DailyCashflow> _parseDailyFlow(const Json &value);
};

} // namespace reports
