/*
 * Keeps a copy of the client's failure inside the customer failure, and lets a caller unwrap it
 * from an exception_ptr.
 */
#include "features/shared/services/CustomerFailure.h"

CustomerFailure::CustomerFailure(QString message, const TransportFailure &cause)
    : AppException(std::move(message)), m_cause(cause)
{
}

// Rethrows only to test the type; a CustomerFailure yields a fresh pointer to its stored cause.
std::exception_ptr CustomerFailure::causeOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const CustomerFailure &failure) {
        return std::make_exception_ptr(failure.cause());
    } catch (...) {
    }
    return error;
}
