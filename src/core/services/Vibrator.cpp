/*
 * Hands out the process-wide vibrator: a test's replacement while set, otherwise a desktop one
 * built on first use that reports no vibrator.
 */
#include "core/services/Vibrator.h"

namespace {
Vibrator *&replacement()
{
    static Vibrator *vibrator = nullptr;
    return vibrator;
}
} // namespace

Vibrator &Vibrator::instance()
{
    if (replacement())
        return *replacement();
    static DesktopVibrator vibrator;
    return vibrator;
}

void Vibrator::setInstance(Vibrator *vibrator)
{
    replacement() = vibrator;
}

QCoro::Task<bool> DesktopVibrator::hasVibrator()
{
    co_return false;
}
