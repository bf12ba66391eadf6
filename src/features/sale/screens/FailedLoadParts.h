#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/utils/UncaughtErrors.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/providers/SaleListState.h"
#include "features/shared/providers/ProductListNotifier.h"

// What a kept page asks again when it is shown again: only the holders whose
// last load failed. One that is loading, or whose last load succeeded, is
// left alone, so coming back to a page that shows its data costs no request.
namespace failed_load {

// The last load failed and none runs.
inline bool lastFailed(const ProductListState &list)
{
    return !list.isLoading && list.error;
}

inline bool lastFailed(const DashboardStats &stats)
{
    return !stats.isLoading && (stats.unavailable || stats.error);
}

inline bool lastFailed(const SaleListState &sales)
{
    return !sales.isLoading && sales.errorMessage;
}

// Page 1 with the filters the page shows: other pages share the list and
// may have stored theirs.
inline void askAgain(ProductListNotifier &list, ProductListNotifier::LoadOptions pageFilters)
{
    if (lastFailed(list.state()))
        runUnawaited(list.loadProducts(std::move(pageFilters)));
}

inline void askAgain(DashboardStatsNotifier &stats)
{
    if (lastFailed(stats.state()))
        runUnawaited(stats.fetchStats());
}

template<class T>
void askAgain(AsyncNotifier<T> &value)
{
    if (value.value().hasError())
        value.invalidate();
}

} // namespace failed_load
