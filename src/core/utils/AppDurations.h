#pragma once

#include <chrono>

// The waits and ages the system works by, in one place so tests can shrink
// them (AppDurations::current() is mutable; ScopedDurations restores it).
struct AppDurations
{
    using ms = std::chrono::milliseconds;

    ms connectTimeout{30'000};          // backend client: connect
    ms receiveTimeout{30'000};          // backend client: answer
    ms sessionCheckTimeout{5'000};      // start-up verification, refresh, profile
    ms syncInterval{300'000};           // periodic replay of the queue
    ms replayPause{200};                // pause after each replayed request
    ms queueExpiry{7LL * 24 * 3600 * 1000};       // queued request needs review
    ms offlineLoginValidity{7LL * 24 * 3600 * 1000}; // since the last online sign-in
    ms archiveBackoffMax{60LL * 60 * 1000};       // longest wait before an archive retry
    ms locationFixTimeout{5'000};       // a fresh position when none is known
    ms locationRefreshTimeout{10'000};  // the background refresh of a known one
    ms expenseSearchWait{500};          // a search text unchanged this long loads the expense list
    ms attendanceClockTick{30'000};     // the attendance screen's clock is set again this often
    ms reportsMenuFade{300};            // the reports menu fades in
    ms reportCardHover{150};            // a report card grows and takes its accent colour
    ms splashDelay{150};                // a start-up check still running this long shows the splash

    static AppDurations &current();
};

// Restores the durations on scope exit (tests).
class ScopedDurations
{
public:
    ScopedDurations() : m_saved(AppDurations::current()) {}
    ~ScopedDurations() { AppDurations::current() = m_saved; }
    ScopedDurations(const ScopedDurations &) = delete;
    ScopedDurations &operator=(const ScopedDurations &) = delete;

private:
    AppDurations m_saved;
};
