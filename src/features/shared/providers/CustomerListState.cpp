/*
 * Builds a copy in which each given field replaces the old one and each missing field keeps its
 * value, except error, which takes the argument as is, so leaving it out clears it.
 */
#include "features/shared/providers/CustomerListState.h"

CustomerListState CustomerListState::copyWith(std::optional<PagedList<CustomerModel>> customers,
                                              std::optional<bool> isLoading, std::optional<QString> error,
                                              std::optional<bool> hasMore, std::optional<int> currentPage) const
{
    CustomerListState copy;
    copy.customers = customers ? std::move(*customers) : this->customers;
    copy.isLoading = isLoading.value_or(this->isLoading);
    copy.error = std::move(error);
    copy.hasMore = hasMore.value_or(this->hasMore);
    copy.currentPage = currentPage.value_or(this->currentPage);
    return copy;
}
