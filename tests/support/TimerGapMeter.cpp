/*
 * start resets the counters and the clock. Each timer turn marks the gap since the previous mark,
 * and stop adds the final gap. For example, turns at 16 ms and 40 ms give a gap of 24.
 */
#include "support/TimerGapMeter.h"

#include <algorithm>

TimerGapMeter::TimerGapMeter()
{
    m_timer.setInterval(16);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
        mark();
        ++m_turns;
    });
}

void TimerGapMeter::start()
{
    m_longestGap = 0;
    m_turns = 0;
    m_clock.start();
    m_last = 0;
    m_timer.start();
}

void TimerGapMeter::stop()
{
    m_timer.stop();
    mark();
}

void TimerGapMeter::mark()
{
    const qint64 now = m_clock.elapsed();
    // The first mark measures from start, because m_last is reset to 0 when the clock restarts.
    m_longestGap = std::max(m_longestGap, now - m_last);
    m_last = now;
}
