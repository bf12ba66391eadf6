#pragma once

#include "core/state/PagedList.h"
#include "features/shared/models/CustomerModel.h"

#include <QList>
#include <QString>

#include <optional>

// The shared paged customer list.
struct CustomerListState
{
    PagedList<CustomerModel> customers{};
    bool isLoading = false;
    std::optional<QString> error{}; // the message of the last failure
    bool hasMore = true;          // another page may exist
    int currentPage = 1;          // the last page loaded

    // Fields not given keep their values, except the error, which clears.
    CustomerListState copyWith(std::optional<PagedList<CustomerModel>> customers = std::nullopt,
                               std::optional<bool> isLoading = std::nullopt,
                               std::optional<QString> error = std::nullopt,
                               std::optional<bool> hasMore = std::nullopt,
                               std::optional<int> currentPage = std::nullopt) const;
};
