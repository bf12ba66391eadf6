#include "features/purchases/providers/PurchaseListState.h"

// Builds a new state from the old one: every field not given is carried over, except the error,
// which becomes none unless given.
PurchaseListState PurchaseListState::copyWith(Changes changes) const
{
    PurchaseListState next;
    next.purchases = changes.purchases ? std::move(*changes.purchases) : purchases;
    next.isLoading = changes.isLoading.value_or(isLoading);
    next.error = std::move(changes.error);
    next.hasMore = changes.hasMore.value_or(hasMore);
    next.currentPage = changes.currentPage.value_or(currentPage);
    return next;
}
