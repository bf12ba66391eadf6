#pragma once

#include "core/utils/Json.h"
#include <QDateTime>
#include <QString>

namespace reports {

// One day of the statement's sales (validated, not kept).
struct SalesByDate
{
    QDateTime date;
    qint64 count = 0;
    static SalesByDate fromJson(const Json &json);
};

} // namespace reports
