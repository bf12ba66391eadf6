#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// One returned line of a sale return, as the backend sends it.
struct SaleReturnItemModel
{
    QString id;
    std::optional<QString> saleReturnId;
    QString productId;
    std::optional<QString> productName;
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double totalPrice = 0.0;
    std::optional<QString> reason;

    // Throws FormatException for a member of the wrong kind: a "quantity"
    // that is not a JSON number, a "product_name" or "reason" that is not text.
    static SaleReturnItemModel fromJson(const Json &json);
    Json toJson() const;

    friend bool operator==(const SaleReturnItemModel &, const SaleReturnItemModel &) = default;
};
