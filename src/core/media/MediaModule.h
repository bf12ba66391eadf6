#pragma once

#include <QCoroTask>
#include <QUrl>

#include <memory>

class BarcodeScannerController;
class QMediaPlayer;

// What the app uses of Qt Multimedia lives in a module of its own, loaded at
// the first sound or camera, so that start-up does not load Qt Multimedia and
// its sound libraries.
struct MediaFunctions
{
    // The default camera's scanner.
    std::unique_ptr<BarcodeScannerController> (*createCameraScanner)();
    // Plays a sound through the shared player (see SoundUtil::play).
    QCoro::Task<> (*playSound)(QUrl source);
    // The shared player; nullptr until the first sound.
    QMediaPlayer *(*soundPlayer)();
};

namespace MediaModule {

// The module's functions, loading it from beside this library on the first
// call; nullptr when it cannot be loaded.
const MediaFunctions *functions();

// The module's entry point: `extern "C" const MediaFunctions *tesoka_media_functions()`.
inline constexpr char entryPoint[] = "tesoka_media_functions";

} // namespace MediaModule
