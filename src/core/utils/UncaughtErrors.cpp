/*
 * Wraps a task so that any exception it throws is logged instead of propagating, then starts it
 * without keeping the wrapper.
 */
#include "core/utils/UncaughtErrors.h"

#include "core/utils/ErrorLoggingService.h"

namespace {

QCoro::Task<> guard(QCoro::Task<> task)
{
    try {
        co_await std::move(task);
    } catch (...) {
        // The catch-all logs exceptions of every type, with no accompanying value.
        ErrorLoggingService::instance().logError(exceptionText(std::current_exception()), std::nullopt,
                                                 QStringLiteral("Uncaught zone error"));
    }
}

} // namespace

void runUnawaited(QCoro::Task<> task)
{
    guard(std::move(task));
}
