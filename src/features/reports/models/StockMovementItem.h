#pragma once

#include "core/utils/Json.h"
#include <QDateTime>
#include <QString>

namespace reports {

// One recent stock movement of the inventory report.
struct StockMovementItem
{
    QString productName;
    QString type; // as sent
    double quantity = 0.0;
    QDateTime date;

    bool isInward() const;
    QString typeDisplay() const;
    static StockMovementItem fromJson(const Json &json);
};

} // namespace reports
