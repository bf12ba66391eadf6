#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/SaleProfitItem.h"

#include <QList>
#include <QString>

namespace reports {

// How a period's gross profit follows from its sales, sale by sale.
struct ProfitBreakdownModel
{
    double totalSales = 0.0;
    double totalCogs = 0.0;
    double totalProfit = 0.0;
    double profitMargin = 0.0; // percent
    qint64 salesCount = 0;
    QList<SaleProfitItem> sales;
    static ProfitBreakdownModel fromJson(const Json &json);
};

} // namespace reports
