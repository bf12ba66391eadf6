#include "features/sale/providers/SaleProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<SaleService> saleServiceProvider("saleServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<SaleService>(container.read(apiClientProvider));
});

const Provider<DashboardStatsNotifier> dashboardStatsProvider(
    "dashboardStatsProvider",
    [](ProviderContainer &container) {
        return std::make_unique<DashboardStatsNotifier>(container.read(saleServiceProvider));
    },
    ProviderScope::ShopData);
