/*
 * Gives the text form of a failure. An AppException gives its toString, another std::exception
 * gives what() decoded as UTF-8, an empty pointer gives "null", and any other thrown value gives
 * "Unknown error".
 */
#include "core/utils/Exceptions.h"

QString errorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->toString();
    return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error)
{
    if (!error)
        return QStringLiteral("null");
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
