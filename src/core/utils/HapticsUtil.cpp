/*
 * Each haptic pattern goes through vibrateIfPossible. It asks the shared Vibrator whether hardware
 * is present, and only then plays the given pattern with its intensities. An empty intensity list
 * is passed on unchanged.
 */
#include "core/utils/HapticsUtil.h"

#include "core/services/Vibrator.h"

namespace {

QCoro::Task<> vibrateIfPossible(QList<int> pattern, QList<int> intensities)
{
    Vibrator &vibrator = Vibrator::instance();
    try {
        // Any throw, from the query or from vibrate, is swallowed, so a caller's task never ends
        // in an exception.
        if (co_await vibrator.hasVibrator())
            vibrator.vibrate(pattern, intensities);
    } catch (...) {
        // A platform that cannot tell counts as having no vibrator.
    }
}

} // namespace

QCoro::Task<> HapticsUtil::light()
{
    return vibrateIfPossible({0, 50}, {});
}

QCoro::Task<> HapticsUtil::selectionClick()
{
    return vibrateIfPossible({0, 10}, {});
}

QCoro::Task<> HapticsUtil::medium()
{
    return vibrateIfPossible({0, 100}, {});
}

QCoro::Task<> HapticsUtil::success()
{
    return vibrateIfPossible({0, 100, 50, 100}, {0, 128, 0, 255});
}

QCoro::Task<> HapticsUtil::error()
{
    return vibrateIfPossible({0, 200, 100, 200, 100, 200}, {0, 255, 0, 255, 0, 255});
}
