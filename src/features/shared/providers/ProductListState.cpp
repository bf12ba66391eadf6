/*
 * Builds the next state from a Changes set; error always comes from the changes, so even setting
 * only isLoading clears it.
 */
#include "features/shared/providers/ProductListState.h"

ProductListState ProductListState::copyWith(Changes changes) const
{
    ProductListState next;
    next.products = changes.products ? std::move(*changes.products) : products;
    next.isLoading = changes.isLoading.value_or(isLoading);
    next.error = std::move(changes.error);
    next.hasMore = hasMore;
    next.currentPage = currentPage;
    next.lowStockOnly = changes.lowStockOnly.value_or(lowStockOnly);
    return next;
}
