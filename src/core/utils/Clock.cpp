/*
 * One shared Clock sits behind static accessors. setInstance swaps it, and a null pointer puts
 * back a SystemClock.
 */
#include "core/utils/Clock.h"

namespace {
// A function-local static, so the default clock exists before any static initialiser asks for the
// time.
std::shared_ptr<Clock> &current()
{
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

QDateTime SystemClock::currentDateTime() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::currentMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

Clock &Clock::instance()
{
    return *current();
}

QDateTime Clock::now()
{
    return instance().currentDateTime();
}

qint64 Clock::nowMs()
{
    return instance().currentMSecsSinceEpoch();
}

void Clock::setInstance(std::shared_ptr<Clock> clock)
{
    // Shared ownership lets a test keep its own pointer and move the clock after installing it.
    current() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

void SystemClock::pinZoneFile()
{
    // An empty TZ means UTC to glibc: only an absent one is replaced.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", ":/etc/localtime");
}
