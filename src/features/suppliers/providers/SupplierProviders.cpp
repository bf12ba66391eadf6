/*
 * Defines the supplier providers: one service over the app's API client, and two notifiers in the
 * ShopData scope that take that service from the container.
 */
#include "features/suppliers/providers/SupplierProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<SupplierService> supplierServiceProvider("supplierServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<SupplierService>(container.read(apiClientProvider));
});

const Provider<SupplierListNotifier> supplierListProvider(
    "supplierListProvider",
    [](ProviderContainer &container) {
        return std::make_unique<SupplierListNotifier>(container.read(supplierServiceProvider));
    },
    ProviderScope::ShopData);

const Provider<AsyncNotifier<QList<SupplierModel>>> suppliersWithBalanceProvider(
    "suppliersWithBalanceProvider", [](ProviderContainer &container) {
        SupplierService &service = container.read(supplierServiceProvider);
        // The fetch lambda holds a reference to the container's service, not a copy of it; each
        // call of the lambda starts a new request.
        return std::make_unique<AsyncNotifier<QList<SupplierModel>>>(
            [&service] { return service.getSuppliersWithBalance(); });
    },
    ProviderScope::ShopData);
