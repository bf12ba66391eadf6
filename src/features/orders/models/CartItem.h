#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace orders {

// One line of the stock-order cart (not the till's basket line). Its total
// is the unit price times the quantity.
struct CartItem
{
    QString productName;
    double unitPrice = 0.0;
    qint64 quantity = 0;
    double totalPrice = 0.0;

    static CartItem of(QString productName, double unitPrice, qint64 quantity);
    // The same line with another quantity, its total recomputed.
    CartItem withQuantity(qint64 quantity) const;
    // The line as the order request carries it: "product_name",
    // "unit_price", "quantity", "total_price".
    Json toJson() const;

    bool operator==(const CartItem &) const = default;
};

} // namespace orders
