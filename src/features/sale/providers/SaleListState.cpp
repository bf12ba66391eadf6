/*
 * Builds the next list state field by field from the current one; currentPage is always carried
 * over unchanged.
 */
#include "features/sale/providers/SaleListState.h"

SaleListState SaleListState::copyWith(std::optional<QList<SaleModel>> sales, bool isLoading,
                                      std::optional<QString> errorMessage, std::optional<bool> hasMore) const
{
    SaleListState copy;
    copy.sales = sales ? std::move(*sales) : this->sales;
    copy.isLoading = isLoading;
    copy.errorMessage = std::move(errorMessage);
    copy.hasMore = hasMore.value_or(this->hasMore);
    copy.currentPage = currentPage;
    return copy;
}
