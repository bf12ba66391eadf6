/*
 * One mutable, process-wide set of durations, default-built on the first call.
 */
#include "core/utils/AppDurations.h"

AppDurations &AppDurations::current()
{
    static AppDurations durations;
    return durations;
}
