/*
 * Sums the cart's stored line totals and builds changed copies of the cart while the original
 * stays untouched.
 */
#include "features/orders/models/CartState.h"

namespace orders {

double CartState::subtotal() const
{
    // Lines of 10.0 and 3.5 give 13.5; each line's stored total is used as is, not recomputed.
    double sum = 0.0;
    for (const CartItem &item : items)
        sum += item.totalPrice;
    return sum;
}

CartState CartState::copyWith(Changes changes) const
{
    CartState next = *this;
    // Only members present in changes replace; the others keep the copied values.
    if (changes.items)
        next.items = std::move(*changes.items);
    if (changes.notes)
        next.notes = std::move(changes.notes);
    if (changes.contactName)
        next.contactName = std::move(changes.contactName);
    if (changes.contactPhone)
        next.contactPhone = std::move(changes.contactPhone);
    if (changes.deliveryAddress)
        next.deliveryAddress = std::move(changes.deliveryAddress);
    return next;
}

} // namespace orders
