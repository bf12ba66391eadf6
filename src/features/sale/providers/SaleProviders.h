#pragma once

#include "core/state/ProviderContainer.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/services/SaleService.h"

// The one sale client over the shared backend client.
extern const Provider<SaleService> saleServiceProvider;
// The day's figures.
extern const Provider<DashboardStatsNotifier> dashboardStatsProvider;

namespace pos {
// The one sale basket, of the shop whose local store is open when it is built.
// Dropped at sign-out so the next sign-in builds it afresh for its own shop.
extern const Provider<CartNotifier> cartProvider;
} // namespace pos
