/*
 * Registers the orders providers. The service is built over the API client, and the list, detail
 * and placement providers read that one service from the container. Everything except the service
 * is scoped to ShopData.
 */
#include "features/orders/providers/OrdersProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<OrdersService> ordersServiceProvider("ordersServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<OrdersService>(container.read(apiClientProvider));
});

const ProviderFamily<AsyncNotifier<QList<ShopOrderModel>>, QString> ordersListProvider(
    "ordersListProvider",
    [](ProviderContainer &container, const QString &status) {
        OrdersService &service = container.read(ordersServiceProvider);
        // An empty status becomes no filter, so "" fetches every order. Any other text is passed
        // as the status filter.
        const std::optional<QString> key = status.isEmpty() ? std::nullopt : std::optional(status);
        // The fetch lambda holds the service by reference and the status key by value. Each
        // refetch after invalidation calls getOrders with the same key.
        return std::make_unique<AsyncNotifier<QList<ShopOrderModel>>>([&service, key] { return service.getOrders(key); });
    },
    ProviderScope::ShopData);

const ProviderFamily<AsyncNotifier<ShopOrderModel>, QString> orderDetailProvider(
    "orderDetailProvider",
    [](ProviderContainer &container, const QString &id) {
        OrdersService &service = container.read(ordersServiceProvider);
        // Each order id gets its own notifier, which fetches that order alone.
        return std::make_unique<AsyncNotifier<ShopOrderModel>>([&service, id] { return service.getOrder(id); });
    },
    ProviderScope::ShopData);

const Provider<OrderPlacementNotifier> orderPlacementProvider(
    "orderPlacementProvider",
    [](ProviderContainer &container) { return std::make_unique<OrderPlacementNotifier>(container); },
    ProviderScope::ShopData);

namespace orders {
const Provider<CartNotifier> cartProvider(
    "orders::cartProvider", [](ProviderContainer &) { return std::make_unique<CartNotifier>(); },
    ProviderScope::ShopData);
} // namespace orders
