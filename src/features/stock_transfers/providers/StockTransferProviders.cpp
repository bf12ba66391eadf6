/*
 * Defines the stock transfer providers: one service over the API client, the transfer list
 * notifier on that service, and a family of per-id transfer notifiers. The last two use the
 * ShopData scope.
 */
#include "features/stock_transfers/providers/StockTransferProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<StockTransferService> stockTransferServiceProvider(
    "stockTransferServiceProvider",
    [](ProviderContainer &container) { return std::make_unique<StockTransferService>(container.read(apiClientProvider)); });

const Provider<TransferListNotifier> transferListProvider(
    "transferListProvider",
    [](ProviderContainer &container) {
        return std::make_unique<TransferListNotifier>(container.read(stockTransferServiceProvider));
    },
    ProviderScope::ShopData);

const ProviderFamily<AsyncNotifier<StockTransfer>, QString> transferProvider(
    "transferProvider",
    [](ProviderContainer &container, const QString &id) {
        StockTransferService &service = container.read(stockTransferServiceProvider);
        // The lambda holds a reference to the service and its own copy of the id, so each fetch
        // asks for the id this member was made for.
        return std::make_unique<AsyncNotifier<StockTransfer>>([&service, id] { return service.getTransfer(id); });
    },
    ProviderScope::ShopData);
