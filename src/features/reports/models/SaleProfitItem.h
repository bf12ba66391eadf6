#pragma once

#include "core/utils/Json.h"

#include <optional>
#include <QString>

namespace reports {

// The revenue, cost and profit of one sale.
struct SaleProfitItem
{
    QString id;
    QString invoiceNumber = QStringLiteral("N/A");
    QString saleDate;
    std::optional<QString> createdAt;
    double total = 0.0;
    double cogs = 0.0;
    double profit = 0.0;
    double profitMargin = 0.0; // percent
    QString customerName = QStringLiteral("Walk-in Customer");
    static SaleProfitItem fromJson(const Json &json);
};

} // namespace reports
