/*
 * Places the stock-order cart as one order through OrdersService. It holds a RetryKey and the
 * lines it was used for, so that a retry of the same lines reuses the key. On success or on a kept
 * placement it empties the cart. Only success refetches the order lists. Calls run on the caller's
 * thread as a coroutine, and the QPointer check after the await stops work on a destroyed
 * notifier.
 */
#include "features/orders/providers/OrderPlacementNotifier.h"

#include "core/state/ProviderContainer.h"
#include "core/utils/ErrorMessages.h"
#include "core/widgets/KeptWrite.h"
#include "features/orders/providers/OrdersProviders.h"

#include <QPointer>

OrderPlacementNotifier::OrderPlacementNotifier(ProviderContainer &container, QObject *parent)
    : StateNotifier(OrderPlacementState{}, parent), m_container(container)
{
}

QCoro::Task<bool> OrderPlacementNotifier::placeOrder()
{
    // A copy rather than a reference, so edits made to the cart while the request is in flight do
    // not change what is sent.
    const orders::CartState cart = m_container.read(orders::cartProvider).state();
    if (cart.items.isEmpty()) {
        // Without the isLoading flag, copyWith keeps isLoading as it was and drops any earlier
        // order or kept text.
        setState(state().copyWith({.error = tr("Cart is empty")}));
        co_return false;
    }
    // Because copyWith drops the fields it is not given, setting isLoading also clears a previous
    // error, order or kept text.
    setState(state().copyWith({.isLoading = true}));
    // Example: a retry after a time-out with unchanged lines sends the same key. Changing one
    // quantity first takes a fresh key.
    if (cart.items != m_keyLines)
        m_key = RetryKey{}; // other lines: another order
    m_keyLines = cart.items;

    ProviderContainer &container = m_container;
    OrdersService &service = container.read(ordersServiceProvider);
    OrderRequest request{.contactName = cart.contactName,
                         .contactPhone = cart.contactPhone,
                         .deliveryAddress = cart.deliveryAddress,
                         .items = cart.items,
                         .notes = cart.notes,
                         .idempotencyKey = m_key.key()};
    QPointer self(this);
    try {
        ShopOrderModel order = co_await service.placeOrder(std::move(request));
        if (!self)
            co_return false;
        m_key.succeeded();
        setState(state().copyWith({.isLoading = false, .placedOrder = std::move(order)}));
        // Every cached status list is refetched, so the new order shows up under each filter.
        container.invalidateAll(ordersListProvider);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!self)
            co_return false;
        // Called before the kept check, so the key is updated for every failure.
        m_key.failed(error);
        if (!KeptWrite::isKept(error)) {
            setState(state().copyWith({.isLoading = false, .error = getErrorMessage(error)}));
            co_return false;
        }
        // Kept for a replay: the lines must not be ordered again. The lists
        // are not fetched again; the server has nothing new yet.
        setState(state().copyWith({.isLoading = false, .kept = getErrorMessage(error)}));
    }
    container.read(orders::cartProvider).clear();
    co_return true;
}

void OrderPlacementNotifier::reset()
{
    setState(OrderPlacementState{});
}
