#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/ProductPerformanceItem.h"

#include <QList>
#include <QString>

namespace reports {

// Revenue and profit per product over a period.
struct ProductPerformanceModel
{
    double totalRevenue = 0.0;
    double totalProfit = 0.0;
    qint64 totalItemsSold = 0;
    QList<ProductPerformanceItem> products;
    static ProductPerformanceModel fromJson(const Json &json);
};

} // namespace reports
