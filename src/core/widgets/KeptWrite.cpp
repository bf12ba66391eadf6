/*
 * Tells a write the offline queue kept apart from other failures, and shows such a write's message
 * as a warning. The exception_ptr overloads rethrow the stored exception and pass any
 * std::exception on to the reference overloads.
 */
#include "core/widgets/KeptWrite.h"

#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/SnackBar.h"

namespace KeptWrite {

bool isKept(const std::exception &error)
{
    const auto *failure = dynamic_cast<const AppException *>(&error);
    return failure && failure->isKeptWrite();
}

bool isKept(std::exception_ptr error)
{
    // A null pointer, or a thrown value that is not a std::exception, ends in false.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return isKept(failure);
    } catch (...) {
    }
    return false;
}

bool showIfKept(QWidget *context, const std::exception &error)
{
    if (!isKept(error))
        return false;
    SnackBar::warning(context, getErrorMessage(error));
    return true;
}

bool showIfKept(QWidget *context, std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        return showIfKept(context, failure);
    } catch (...) {
    }
    return false;
}

} // namespace KeptWrite
