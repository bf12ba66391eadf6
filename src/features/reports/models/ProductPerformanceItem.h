#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// The performance of one product.
struct ProductPerformanceItem
{
    QString id;
    QString name = QStringLiteral("Unknown");
    qint64 quantitySold = 0;
    double revenue = 0.0;
    double profit = 0.0;
    double profitMargin = 0.0; // percent
    qint64 transactions = 0;
    static ProductPerformanceItem fromJson(const Json &json);
};

} // namespace reports
