#pragma once

#include "core/state/PagedList.h"
#include "features/shared/models/ProductModel.h"

#include <QList>
#include <QString>

#include <optional>

// The shared paged product list as screens see it.
struct ProductListState
{
    PagedList<ProductModel> products; // in the order the pages came
    bool isLoading = false;         // a page request is running
    std::optional<QString> error;   // the message of the last failed load
    bool hasMore = true;            // another page may exist
    int currentPage = 1;            // the last page loaded
    bool lowStockOnly = false;      // the low-stock flag of the last load

    struct Changes
    {
        std::optional<PagedList<ProductModel>> products = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<bool> lowStockOnly = std::nullopt;
    };
    // Given values replace fields; error not given becomes none; hasMore and
    // currentPage always stay.
    ProductListState copyWith(Changes changes) const;
    ProductListState copyWith() const { return copyWith(Changes{}); }
};
