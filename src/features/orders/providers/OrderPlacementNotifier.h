#pragma once

#include "core/services/RetryKey.h"
#include "core/state/ProviderHolder.h"
#include "features/orders/models/CartItem.h"
#include "features/orders/providers/OrderPlacementState.h"

#include <QCoroTask>
#include <QList>

class ProviderContainer;

// Turns the stock-order cart into an order. A placement whose outcome is
// unknown (no reply, a time-out, a 5xx, a reply that did not read) keeps its
// "Idempotency-Key", so placing the same lines again is applied once; a
// success, a refusal (4xx) or other lines take a fresh key. A placement the
// offline queue kept empties the cart as a success does, without an order.
class OrderPlacementNotifier : public StateNotifier<OrderPlacementState>
{
public:
    explicit OrderPlacementNotifier(ProviderContainer &container, QObject *parent = nullptr);

    // True when the order was placed (or kept for a replay); never throws.
    QCoro::Task<bool> placeOrder();
    void reset();

private:
    ProviderContainer &m_container;
    RetryKey m_key;
    QList<orders::CartItem> m_keyLines; // the lines the held key was used for
};
