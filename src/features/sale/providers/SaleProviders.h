#pragma once

#include "core/state/ProviderContainer.h"
#include "features/sale/providers/DashboardStatsNotifier.h"
#include "features/sale/services/SaleService.h"

// The one sale client over the shared backend client.
extern const Provider<SaleService> saleServiceProvider;
// The day's figures.
extern const Provider<DashboardStatsNotifier> dashboardStatsProvider;
