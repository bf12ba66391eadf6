#include "features/sale/providers/CurrentSaleState.h"

#include <algorithm>

CurrentSaleState CurrentSaleState::copyWith(Changes changes) const
{
    CurrentSaleState next = *this;
    const auto take = [](auto &field, auto &change) {
        if (change)
            field = std::move(*change);
    };
    if (changes.selectedPaymentMethod)
        next.selectedPaymentMethod = changes.selectedPaymentMethod;
    if (changes.amountPaid)
        next.amountPaid = changes.amountPaid;
    if (changes.customerId)
        next.customerId = std::move(changes.customerId);
    if (changes.customerName)
        next.customerName = std::move(changes.customerName);
    if (changes.customerPhone)
        next.customerPhone = std::move(changes.customerPhone);
    if (changes.notes)
        next.notes = std::move(changes.notes);
    take(next.isProcessing, changes.isProcessing);
    next.errorMessage = std::move(changes.errorMessage);
    if (changes.completedSale)
        next.completedSale = std::move(changes.completedSale);
    take(next.wasOffline, changes.wasOffline);
    take(next.priceChanges, changes.priceChanges);
    return next;
}

double CurrentSaleState::getChange(double total) const
{
    if (!amountPaid)
        return 0.0;
    return std::max(0.0, *amountPaid - total);
}
