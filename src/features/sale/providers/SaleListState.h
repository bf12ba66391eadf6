#pragma once

#include "features/sale/models/SaleModel.h"

#include <QList>
#include <QString>

#include <optional>

// The shared list of recent sales: the first page of the last load.
struct SaleListState
{
    QList<SaleModel> sales{};
    bool isLoading = false;
    std::optional<QString> errorMessage{};
    bool hasMore = true; // the last load returned a full page
    int currentPage = 1; // only the first page is ever loaded

    // sales and hasMore keep their values when not given; isLoading and
    // errorMessage are always replaced (not loading, no error by default).
    SaleListState copyWith(std::optional<QList<SaleModel>> sales = std::nullopt, bool isLoading = false,
                           std::optional<QString> errorMessage = std::nullopt,
                           std::optional<bool> hasMore = std::nullopt) const;

    friend bool operator==(const SaleListState &, const SaleListState &) = default;
};
