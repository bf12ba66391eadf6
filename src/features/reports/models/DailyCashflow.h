#pragma once

#include "core/utils/Json.h"
#include <QDateTime>
#include <QString>

namespace reports {

// The money in and out of one day.
struct DailyCashflow
{
    QDateTime date;
    double inflow = 0.0;
    double outflow = 0.0;
    double net = 0.0;

    bool isPositive() const { return net > 0; }
    static DailyCashflow fromJson(const Json &json);
};

} // namespace reports
