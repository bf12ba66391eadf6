#pragma once

#include "core/state/ProviderHolder.h"
#include "features/orders/models/CartState.h"

namespace orders {

// The stock-order cart (not the till's basket). It starts empty and is kept
// in memory only. Nothing in the app adds lines yet; add() is the way in.
class CartNotifier : public StateNotifier<CartState>
{
public:
    using StateNotifier::StateNotifier;

    void add(CartItem item);
    void clear();
    // Stores the four texts as given (an empty text stays an empty text).
    void updateContactInfo(QString contactName, QString contactPhone, QString deliveryAddress, QString notes);
    // An index outside the lines does nothing.
    void removeItem(int index);
    // An index outside the lines does nothing; 0 or less removes the line.
    void updateQuantity(int index, qint64 quantity);
};

} // namespace orders
