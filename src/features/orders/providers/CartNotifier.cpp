/*
 * Every change copies the current CartState, edits the copy and passes it to setState, so the
 * notifier's state is never edited in place. Lines are addressed by their position in the list.
 */
#include "features/orders/providers/CartNotifier.h"

namespace orders {

void CartNotifier::add(CartItem item)
{
    QList<CartItem> items = state().items;
    items.append(std::move(item));
    setState(state().copyWith({.items = std::move(items)}));
}

void CartNotifier::clear()
{
    // Resets to a default CartState, so the contact texts and notes go along with the lines.
    setState(CartState{});
}

void CartNotifier::updateContactInfo(QString contactName, QString contactPhone, QString deliveryAddress, QString notes)
{
    setState(state().copyWith({.notes = std::move(notes),
                               .contactName = std::move(contactName),
                               .contactPhone = std::move(contactPhone),
                               .deliveryAddress = std::move(deliveryAddress)}));
}

void CartNotifier::removeItem(int index)
{
    // Out-of-range indexes, negative included, leave the state untouched and emit nothing.
    if (index < 0 || index >= state().items.size())
        return;
    QList<CartItem> items = state().items;
    items.removeAt(index);
    setState(state().copyWith({.items = std::move(items)}));
}

void CartNotifier::updateQuantity(int index, qint64 quantity)
{
    if (index < 0 || index >= state().items.size())
        return;
    if (quantity <= 0) {
        removeItem(index);
        return;
    }
    QList<CartItem> items = state().items;
    // withQuantity's result replaces the line. The other lines stay as they were.
    items[index] = items[index].withQuantity(quantity);
    setState(state().copyWith({.items = std::move(items)}));
}

} // namespace orders
