/*
 * Decides whether a failed sale may still have been recorded. A SaleFailure's own flag is checked
 * first, then price-change refusals (never recorded), then RetryKey's rule.
 */
#include "features/sale/services/SaleFailure.h"

#include "core/services/RetryKey.h"
#include "features/sale/models/PriceChangedException.h"

bool SaleFailure::outcomeUnknown(const std::exception &error)
{
    if (const auto *failure = dynamic_cast<const SaleFailure *>(&error))
        return failure->m_outcomeUnknown;
    if (dynamic_cast<const PriceChangedException *>(&error))
        return false;
    return RetryKey::outcomeUnknown(error);
}
