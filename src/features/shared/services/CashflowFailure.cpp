/*
 * Unwraps a CashflowFailure to its cause; a null pointer or any other failure comes back
 * unchanged.
 */
#include "features/shared/services/CashflowFailure.h"

std::exception_ptr CashflowFailure::causeOf(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const CashflowFailure &failure) {
        return failure.cause();
    } catch (...) {
    }
    return error;
}
