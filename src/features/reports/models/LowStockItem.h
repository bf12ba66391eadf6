#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// A product at or below its low-stock alert level.
struct LowStockItem
{
    QString name;
    double quantity = 0.0;
    double lowStockAlert = 1.0;

    // Quantity as a percentage of the alert level; 0 for an alert level of 0 or less.
    double percentageOfAlert() const { return lowStockAlert > 0 ? quantity / lowStockAlert * 100.0 : 0.0; }
    // At most half the alert level.
    bool isCritical() const { return quantity <= lowStockAlert * 0.5; }
    static LowStockItem fromJson(const Json &json);
};

} // namespace reports
