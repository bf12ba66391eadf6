/*
 * Wraps a caught failure with an operation prefix and decides once, at construction, whether that
 * failure was a kept write; causeOf unwraps such a wrapper again.
 */
#include "features/returns/services/SaleReturnFailure.h"

#include "core/utils/ErrorMessages.h"

namespace {

bool keptWrite(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppException &failure) {
        return failure.isKeptWrite();
    } catch (...) {
    }
    return false;
}

} // namespace

SaleReturnFailure::SaleReturnFailure(const QString &prefix, std::exception_ptr cause)
    : AppException(prefix + getErrorMessage(cause)), m_cause(cause), m_keptWrite(keptWrite(cause))
{
}

std::exception_ptr SaleReturnFailure::causeOf(std::exception_ptr error)
{
    // Only one level is unwrapped; a null pointer or any other failure comes back unchanged.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const SaleReturnFailure &failure) {
        return failure.cause();
    } catch (...) {
    }
    return error;
}
