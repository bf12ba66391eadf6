/*
 * Wraps a client failure so its text is the catalogue message alone, and recovers that failure
 * from an exception pointer.
 */
#include "features/expenses/services/ExpenseFailure.h"

#include "features/shared/services/CatalogueFailure.h"

ExpenseFailure::ExpenseFailure(const TransportFailure &cause)
    : AppException(CatalogueFailure::messageFor(cause, CatalogueFailure::MessageMember::Ignored)), m_cause(cause)
{
}

std::exception_ptr ExpenseFailure::causeOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ExpenseFailure &failure) {
        return std::make_exception_ptr(failure.cause());
    } catch (...) {
    }
    // A null pointer comes back unchanged.
    return error;
}
