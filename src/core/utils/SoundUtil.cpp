/*
 * Routes the app's sounds to the media module's functions, or to a recorder set with setRecorder,
 * which takes precedence over playback. When the media module provides no functions, play finishes
 * without doing anything.
 */
#include "core/utils/SoundUtil.h"

#include "core/media/MediaModule.h"

namespace {

// Shared by every call. Passing an empty function to setRecorder switches back to real playback.
std::function<void(const QUrl &)> soundRecorder;

} // namespace

QCoro::Task<> SoundUtil::playChaChing()
{
    return play(QUrl(QStringLiteral("qrc:/assets/sounds/cha_ching.mp3")));
}

QCoro::Task<> SoundUtil::playErrorBeep()
{
    return play(QUrl(QStringLiteral("qrc:/assets/sounds/error_beep.mp3")));
}

QCoro::Task<> SoundUtil::play(QUrl source)
{
    if (soundRecorder) {
        soundRecorder(source);
        co_return;
    }
    if (const MediaFunctions *media = MediaModule::functions())
        co_await media->playSound(std::move(source));
}

QMediaPlayer *SoundUtil::player()
{
    const MediaFunctions *media = MediaModule::functions();
    // Null when the media module provides no functions.
    return media ? media->soundPlayer() : nullptr;
}

void SoundUtil::setRecorder(std::function<void(const QUrl &)> recorder)
{
    soundRecorder = std::move(recorder);
}
