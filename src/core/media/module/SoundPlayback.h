#pragma once

#include <QCoroTask>
#include <QUrl>

class QMediaPlayer;

// The one shared player behind SoundUtil, in the media module.
namespace SoundPlayback {

// Loads the source into the shared player, waits until it is loaded and
// plays it, unless another sound was started in the meantime. Every failure
// is dropped.
QCoro::Task<> play(QUrl source);

// The shared player; nullptr until the first sound.
QMediaPlayer *player();

} // namespace SoundPlayback
