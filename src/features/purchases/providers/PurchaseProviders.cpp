#include "features/purchases/providers/PurchaseProviders.h"

#include "core/services/ApiClientProvider.h"

// The service is built on the client that apiClientProvider holds.
const Provider<PurchaseService> purchaseServiceProvider("purchaseServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<PurchaseService>(container.read(apiClientProvider));
});

const Provider<PurchaseListNotifier> purchaseListProvider(
    "purchaseListProvider",
    [](ProviderContainer &container) {
        // The list reads purchaseServiceProvider, so it shares the one service. Its ShopData scope
        // sets how long it and its filters live.
        return std::make_unique<PurchaseListNotifier>(container.read(purchaseServiceProvider));
    },
    ProviderScope::ShopData);
