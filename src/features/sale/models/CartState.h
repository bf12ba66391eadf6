#pragma once

#include "core/utils/Json.h"
#include "features/sale/models/CartItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace pos {

// The sale basket. The global discount, customer id and note change only by
// restoring a saved basket and by clearing it.
struct CartState
{
    QList<CartItem> items; // in the order the lines were created
    double globalDiscount = 0.0; // percent of the subtotal
    std::optional<QString> customerId;
    std::optional<QString> note;

    double subtotal() const;
    double itemDiscountAmount() const;
    double globalDiscountAmount() const;
    double totalDiscount() const;
    // The subtotal less every discount, never below 0.
    double total() const;
    qint64 totalItems() const;

    CartState copyWith(std::optional<QList<CartItem>> items, std::optional<QString> customerId = std::nullopt) const;

    // {"items", "globalDiscount", "customerId", "note"}.
    Json toJson() const;
    // A line that does not read is left out; a wrongly typed basket member
    // throws FormatException.
    static CartState fromJson(const Json &json);
};

} // namespace pos
