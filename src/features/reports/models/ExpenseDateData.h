#pragma once

#include "core/utils/Json.h"
#include <QDateTime>
#include <QString>

namespace reports {

// The expenses of one day.
struct ExpenseDateData
{
    QDateTime date;
    double total = 0.0;
    qint64 count = 0;
    static ExpenseDateData fromJson(const Json &json);
};

} // namespace reports
