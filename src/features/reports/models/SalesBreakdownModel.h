#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/SaleBreakdownItem.h"

#include <QList>
#include <QString>

namespace reports {

// The sales of a period, sale by sale.
struct SalesBreakdownModel
{
    double totalSales = 0.0;
    qint64 salesCount = 0;
    QList<SaleBreakdownItem> sales;
    static SalesBreakdownModel fromJson(const Json &json);
};

} // namespace reports
