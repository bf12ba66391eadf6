#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>

// Runs a 16 ms timer, one frame's budget, and keeps the longest time between
// two of its turns (and from start to the first, and from the last to
// stop): how long the event loop was kept from painting the window.
class TimerGapMeter
{
public:
    TimerGapMeter();

    void start();
    void stop();

    std::chrono::milliseconds longestGap() const { return std::chrono::milliseconds(m_longestGap); }
    int turns() const { return m_turns; }

private:
    void mark();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longestGap = 0;
    int m_turns = 0;
};
