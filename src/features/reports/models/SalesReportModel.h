/*
 * Declares the kept figures of a period's sales report. fromJson reads more of the reply than
 * these fields hold, including expenses, counts and the daily series.
 */
#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/CategorySalesItem.h"
#include "features/reports/models/TopProductItem.h"

#include <QList>
#include <QString>

namespace reports {

// The sales report of a period.
struct SalesReportModel
{
    double totalSales = 0.0;
    double totalProfit = 0.0;
    double salesGrowth = 0.0;  // percent
    double profitGrowth = 0.0; // percent
    QList<TopProductItem> topProducts;
    QList<CategorySalesItem> categoryData;
    static SalesReportModel fromJson(const Json &json);
};

} // namespace reports
