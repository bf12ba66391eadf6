/*
 * Wraps a stock-transfer failure together with the failure behind it. Whether it counts as a kept
 * write is worked out once, from the cause, when it is built. causeOf unwraps one level by
 * rethrowing and catching by type.
 */
#include "features/stock_transfers/services/StockTransferException.h"

#include "core/widgets/KeptWrite.h"

StockTransferException::StockTransferException(QString message, std::exception_ptr cause)
    : AppException(std::move(message)), m_cause(std::move(cause)), m_keptWrite(KeptWrite::isKept(m_cause))
{
}

std::exception_ptr StockTransferException::causeOf(std::exception_ptr error)
{
    try {
        // A null error is not rethrown and comes back null; any type other than
        // StockTransferException comes back unchanged.
        if (error)
            std::rethrow_exception(error);
    } catch (const StockTransferException &failure) {
        return failure.cause();
    } catch (...) {
    }
    return error;
}
