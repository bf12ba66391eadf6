#pragma once

#include "core/utils/Json.h"
#include <QDateTime>
#include <QString>

namespace reports {

// One day of the sales report's series (read to validate the reply, not kept).
struct SalesDataPoint
{
    QDateTime date;
    double amount = 0.0;
    static SalesDataPoint fromJson(const Json &json);
};

} // namespace reports
