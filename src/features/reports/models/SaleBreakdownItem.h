/*
 * Declares one row of the sales breakdown, whose initial texts double as fromJson's fallbacks.
 */
#pragma once

#include "core/utils/Json.h"

#include <optional>
#include <QString>

namespace reports {

// One sale of the sales breakdown.
struct SaleBreakdownItem
{
    QString id;
    // Passed to textOr as the fallback for invoice_number.
    QString invoiceNumber = QStringLiteral("N/A");
    QString saleDate;
    std::optional<QString> createdAt;
    double total = 0.0;
    QString customerName = QStringLiteral("Walk-in Customer");
    QString paymentStatus = QStringLiteral("paid");
    qint64 itemsCount = 0;
    static SaleBreakdownItem fromJson(const Json &json);
};

} // namespace reports
