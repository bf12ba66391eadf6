/*
 * Holds the stock overview read by fromJson: the summary counts and value, and the two record
 * lists in array order.
 */
#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/LowStockItem.h"
#include "features/reports/models/StockMovementItem.h"

#include <QList>
#include <QString>

namespace reports {

// The shop's stock at a glance.
struct InventoryReportModel
{
    qint64 totalProducts = 0;
    qint64 lowStock = 0;
    qint64 outOfStock = 0;
    // Lenient: an unreadable value gives 0.
    double totalStockValue = 0.0;
    QList<StockMovementItem> movements;
    QList<LowStockItem> lowStockItems;
    static InventoryReportModel fromJson(const Json &json);
};

} // namespace reports
