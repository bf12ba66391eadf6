#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/CurrentSaleNotifier.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/providers/SaleListNotifier.h"
#include "features/sale/services/SaleService.h"

// The one sale client over the shared backend client.
extern const Provider<SaleService> saleServiceProvider;
// The day's figures.
extern const Provider<DashboardStatsNotifier> dashboardStatsProvider;
// The shared list of recent sales; dropped at sign-out.
extern const Provider<SaleListNotifier> saleListProvider;
// The receipt of one sale by its id, fetched on first read and again on
// invalidate; dropped at sign-out.
extern const ProviderFamily<AsyncNotifier<ReceiptModel>, QString> receiptProvider;
// The checkout's choices, its two sale operations and the last sale.
extern const Provider<CurrentSaleNotifier> currentSaleProvider;

namespace pos {
// The one sale basket, of the shop whose local store is open when it is built.
// Dropped at sign-out so the next sign-in builds it afresh for its own shop.
extern const Provider<CartNotifier> cartProvider;
} // namespace pos
