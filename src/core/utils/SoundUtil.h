#pragma once

#include <QCoroTask>
#include <QUrl>

#include <functional>

class QMediaPlayer;

// The app's two sounds, played through one shared player, so a new sound
// replaces the one playing. Fire-and-forget: every failure (missing asset,
// no audio device) is dropped silently.
class SoundUtil
{
public:
    static QCoro::Task<> playChaChing();
    static QCoro::Task<> playErrorBeep();

    // Loads the source into the shared player, waits until it is loaded and
    // plays it, unless another sound was started in the meantime.
    static QCoro::Task<> play(QUrl source);

    // The shared player; nullptr until the first sound.
    static QMediaPlayer *player();

    // While set, each sound goes to the recorder instead of the player
    // (tests: no audio pipeline runs).
    static void setRecorder(std::function<void(const QUrl &)> recorder);
};
