/*
 * Builds each next placement state from a Changes value. For example, copyWith({.isLoading =
 * true}) drops a previous error, order and kept text.
 */
#include "features/orders/providers/OrderPlacementState.h"

OrderPlacementState OrderPlacementState::copyWith(Changes changes) const
{
    OrderPlacementState next;
    next.isLoading = changes.isLoading.value_or(isLoading);
    next.placedOrder = std::move(changes.placedOrder);
    next.error = std::move(changes.error);
    next.kept = std::move(changes.kept);
    return next;
}
