#pragma once

#include "features/orders/models/CartItem.h"

#include <QList>
#include <QString>

#include <optional>

namespace orders {

// The stock-order cart: its lines in order and the four texts of the order.
struct CartState
{
    QList<CartItem> items;
    std::optional<QString> notes;
    std::optional<QString> contactName;
    std::optional<QString> contactPhone;
    std::optional<QString> deliveryAddress;

    // The number of lines, not of units.
    int itemCount() const { return int(items.size()); }
    // The sum of the line totals; 0 for an empty cart.
    double subtotal() const;
    // As subtotal: the order carries no charges of its own.
    double total() const { return subtotal(); }

    struct Changes
    {
        std::optional<QList<CartItem>> items = std::nullopt;
        std::optional<QString> notes = std::nullopt;
        std::optional<QString> contactName = std::nullopt;
        std::optional<QString> contactPhone = std::nullopt;
        std::optional<QString> deliveryAddress = std::nullopt;
    };
    // Given members replace; a member not given keeps its value (a text
    // cannot go back to none this way).
    CartState copyWith(Changes changes) const;

    bool operator==(const CartState &) const = default;
};

} // namespace orders
