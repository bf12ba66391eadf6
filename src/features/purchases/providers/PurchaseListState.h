#pragma once

#include "core/state/PagedList.h"
#include "features/purchases/models/PurchaseModel.h"

#include <QList>
#include <QString>

#include <optional>

// The shared purchase list: the pages loaded so far, in the order received.
struct PurchaseListState
{
    PagedList<PurchaseModel> purchases;
    bool isLoading = false;
    std::optional<QString> error; // the last failed page request's message
    bool hasMore = true;          // the last page received was full
    int currentPage = 1;          // the last page loaded, from 1

    // Fields of a copyWith; the error is not kept: one not given becomes none.
    struct Changes
    {
        std::optional<PagedList<PurchaseModel>> purchases = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
        std::optional<int> currentPage = std::nullopt;
    };
    PurchaseListState copyWith(Changes changes) const;
};
