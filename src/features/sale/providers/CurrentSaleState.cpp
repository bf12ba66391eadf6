/*
 * Builds the next checkout state from a set of optional changes and works out the change due to
 * the customer for a given total.
 */
#include "features/sale/providers/CurrentSaleState.h"

#include <algorithm>

namespace {

// The change is moved into the field only when it holds a value, so an empty optional leaves the
// field as it was; it is taken by non-const reference so it can be moved from.
template<class Field, class Change>
void replaceIfGiven(Field &field, std::optional<Change> &change)
{
    if (change)
        field = std::move(*change);
}

} // namespace

CurrentSaleState CurrentSaleState::copyWith(Changes changes) const
{
    CurrentSaleState next = *this;
    replaceIfGiven(next.selectedPaymentMethod, changes.selectedPaymentMethod);
    replaceIfGiven(next.amountPaid, changes.amountPaid);
    replaceIfGiven(next.customerId, changes.customerId);
    replaceIfGiven(next.customerName, changes.customerName);
    replaceIfGiven(next.customerPhone, changes.customerPhone);
    replaceIfGiven(next.notes, changes.notes);
    replaceIfGiven(next.isProcessing, changes.isProcessing);
    // Assigned whether or not it is given: a Changes without errorMessage yields a state with no
    // error.
    next.errorMessage = std::move(changes.errorMessage);
    replaceIfGiven(next.completedSale, changes.completedSale);
    replaceIfGiven(next.wasOffline, changes.wasOffline);
    replaceIfGiven(next.priceChanges, changes.priceChanges);
    return next;
}

double CurrentSaleState::getChange(double total) const
{
    if (!amountPaid)
        return 0.0;
    // Example: 50 paid on a total of 42.5 gives 7.5, while 40 paid gives 0 rather than -2.5.
    return std::max(0.0, *amountPaid - total);
}
