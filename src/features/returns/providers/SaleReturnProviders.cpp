/*
 * Wires the returns service and notifier into the provider container. The notifier is scoped to
 * shop data, and refreshSaleReturns replaces it with a fresh instance.
 */
#include "features/returns/providers/SaleReturnProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<SaleReturnService> saleReturnServiceProvider("saleReturnServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<SaleReturnService>(container.read(apiClientProvider));
});

const Provider<SaleReturnNotifier> saleReturnNotifierProvider(
    "saleReturnNotifierProvider",
    [](ProviderContainer &container) {
        return std::make_unique<SaleReturnNotifier>(container.read(saleReturnServiceProvider));
    },
    ProviderScope::ShopData);

SaleReturnNotifier &refreshSaleReturns(ProviderContainer &container)
{
    // Dropping first makes the next read build a new notifier, whose constructor starts a load.
    container.drop(saleReturnNotifierProvider);
    return container.read(saleReturnNotifierProvider);
}
