#pragma once

#include <QDateTime>
#include <chrono>
#include <memory>

// The time source of the whole app. Code asks Clock::now() instead of
// QDateTime::currentDateTime() so tests can move time by hand.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime currentDateTime() const = 0;
    // The same moment as milliseconds since the epoch.
    virtual qint64 currentMSecsSinceEpoch() const { return currentDateTime().toMSecsSinceEpoch(); }

    static QDateTime now();
    static qint64 nowMs();
    static Clock &instance();
    // Replaces the clock (tests); nullptr restores the system clock.
    static void setInstance(std::shared_ptr<Clock> clock);
};

class SystemClock : public Clock
{
public:
    QDateTime currentDateTime() const override;
    // Without the time zone lookup a local date and time costs.
    qint64 currentMSecsSinceEpoch() const override;

    // Names the system's zone file in TZ when TZ is not set. Without it glibc
    // checks that file (a stat) on every local-time conversion, one or more
    // per dated record read; with it a change of the system's zone applies
    // from the next start. Call before any other thread starts.
    static void pinZoneFile();
};

// A clock that stands still until moved (tests and benchmarks).
class ManualClock : public Clock
{
public:
    explicit ManualClock(QDateTime start = QDateTime::currentDateTime()) : m_now(std::move(start)) {}
    QDateTime currentDateTime() const override { return m_now; }
    void set(const QDateTime &now) { m_now = now; }
    void advance(std::chrono::milliseconds by) { m_now = m_now.addMSecs(by.count()); }

private:
    QDateTime m_now;
};
