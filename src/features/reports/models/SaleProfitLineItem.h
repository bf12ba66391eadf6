#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// One product line of a sale in the profit breakdown (validated, not kept).
struct SaleProfitLineItem
{
    QString productName = QStringLiteral("Unknown");
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double totalPrice = 0.0;
    static SaleProfitLineItem fromJson(const Json &json);
};

} // namespace reports
