/*
 * Carries the refused prices under one fixed user message, whatever the changes list holds.
 */
#include "features/sale/models/PriceChangedException.h"

PriceChangedException::PriceChangedException(QList<Json> priceChanges)
    : AppException(QStringLiteral("Item prices changed. Confirm the revised prices before completing the sale.")),
      m_priceChanges(std::move(priceChanges))
{
}
