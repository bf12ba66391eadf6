/*
 * Defines the sale feature's providers. Each provider has a name and a factory that builds its
 * object from other providers read out of the container. The stats, checkout and basket holders
 * are registered in the ShopData scope.
 */
#include "features/sale/providers/SaleProviders.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/SecureStorageService.h"

const Provider<SaleService> saleServiceProvider("saleServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<SaleService>(container.read(apiClientProvider),
                                         container.read(secureStorageServiceProvider));
});

const Provider<DashboardStatsNotifier> dashboardStatsProvider(
    "dashboardStatsProvider",
    [](ProviderContainer &container) {
        // The stats and checkout holders both use the one SaleService that saleServiceProvider
        // builds.
        return std::make_unique<DashboardStatsNotifier>(container.read(saleServiceProvider));
    },
    ProviderScope::ShopData);

const Provider<CurrentSaleNotifier> currentSaleProvider(
    "currentSaleProvider",
    [](ProviderContainer &container) {
        return std::make_unique<CurrentSaleNotifier>(container.read(saleServiceProvider), container);
    },
    ProviderScope::ShopData);

// The shop id is fixed when the holder is built; a different shop gets its own basket only after
// this holder has been dropped and built again.
const Provider<pos::CartNotifier> pos::cartProvider(
    "cartProvider",
    [](ProviderContainer &) {
        // Every sign-in opens its shop's store before the session starts.
        return std::make_unique<CartNotifier>(DatabaseHelper::instance().currentShopId());
    },
    ProviderScope::ShopData);
