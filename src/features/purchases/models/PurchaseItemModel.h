#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// One line of a purchase: the product, how many were ordered and received,
// and the prices.
struct PurchaseItemModel
{
    std::optional<QString> id; // a line without an id cannot be received
    QString productId;
    std::optional<QString> productName;
    qint64 quantity = 0;
    double unitPrice = 0.0;
    double totalPrice = 0.0;
    double discount = 0.0;
    qint64 receivedQuantity = 0;

    // Throws FormatException when a member has the wrong kind; the counts
    // must be JSON integers (2.0 and "2" fail), the prices are read leniently.
    static PurchaseItemModel fromJson(const Json &json);
    // "product_id", "quantity", "unit_price", "total_price", "discount",
    // "received_quantity".
    Json toJson() const;

    qint64 outstandingQuantity() const { return quantity - receivedQuantity; }
};
