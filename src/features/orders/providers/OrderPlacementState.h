#pragma once

#include "features/orders/models/ShopOrderModel.h"

#include <QString>

#include <optional>

// Placing the stock-order cart as an order: running, the order the server
// returned, the failure's text, or the kept text of a placement the offline
// queue kept for a later replay (a deferred success without an order).
struct OrderPlacementState
{
    bool isLoading = false;
    std::optional<ShopOrderModel> placedOrder;
    std::optional<QString> error;
    std::optional<QString> kept;

    struct Changes
    {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<ShopOrderModel> placedOrder = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<QString> kept = std::nullopt;
    };
    // isLoading keeps its value when not given; the others become what is
    // given, so a copy that does not give them has none.
    OrderPlacementState copyWith(Changes changes) const;

    bool operator==(const OrderPlacementState &) const = default;
};
