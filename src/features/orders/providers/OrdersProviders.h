#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/orders/models/ShopOrderModel.h"
#include "features/orders/providers/CartNotifier.h"
#include "features/orders/providers/OrderPlacementNotifier.h"
#include "features/orders/services/OrdersService.h"

#include <QList>

// The one OrdersService, over the client of apiClientProvider.
extern const Provider<OrdersService> ordersServiceProvider;
// The orders of one status ("" for every order), fetched when first read
// and kept until invalidated or sign-out.
extern const ProviderFamily<AsyncNotifier<QList<ShopOrderModel>>, QString> ordersListProvider;
// One order by id, fetched when first read and kept until invalidated or
// sign-out.
extern const ProviderFamily<AsyncNotifier<ShopOrderModel>, QString> orderDetailProvider;
// Placing the stock-order cart; lives until sign-out.
extern const Provider<OrderPlacementNotifier> orderPlacementProvider;

namespace orders {
// The stock-order cart (not the till's basket); lives until sign-out.
extern const Provider<CartNotifier> cartProvider;
} // namespace orders
