#pragma once

#include "core/utils/Exceptions.h"

// A sale that was not recorded, with the text the cashier reads. It also
// tells whether the backend may have recorded it all the same: then a retry
// of the same basket must send the same "client_request_id".
class SaleFailure : public AppException
{
public:
    SaleFailure(QString message, bool outcomeUnknown)
        : AppException(std::move(message)), m_outcomeUnknown(outcomeUnknown)
    {
    }

    // Whether a failure of SaleService::createSale may have left the sale
    // recorded: a SaleFailure says so itself, a price-change refusal never
    // does, anything else is judged by RetryKey's rule.
    static bool outcomeUnknown(const std::exception &error);

private:
    bool m_outcomeUnknown;
};
