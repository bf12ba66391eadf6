#pragma once

#include <QCoroTask>

// Vibration feedback for the counter. Each operation asks the platform
// whether there is a vibrator and does nothing without one (always so on the
// desktop). Callers start them and do not wait.
class HapticsUtil
{
public:
    static QCoro::Task<> light();    // 50 ms
    static QCoro::Task<> selectionClick(); // 10 ms, the tick of a changed choice
    static QCoro::Task<> medium();   // 100 ms
    static QCoro::Task<> success();  // two pulses: half, then full strength
    static QCoro::Task<> error();    // three full-strength pulses
};
