// The media module's entry point, looked up by MediaModule::functions.

#include "core/media/MediaModule.h"
#include "core/media/module/CameraScannerController.h"
#include "core/media/module/SoundPlayback.h"

namespace {

std::unique_ptr<BarcodeScannerController> createCameraScanner()
{
    return std::make_unique<CameraScannerController>();
}

QCoro::Task<> playSound(QUrl source)
{
    return SoundPlayback::play(std::move(source));
}

} // namespace

// C linkage keeps the symbol name unmangled, so MediaModule::functions can resolve it by the
// entryPoint string.
extern "C" Q_DECL_EXPORT const MediaFunctions *tesoka_media_functions()
{
    // Static, so the returned pointer stays valid while the module is loaded; the order follows
    // MediaFunctions' members.
    static const MediaFunctions functions{createCameraScanner, playSound, SoundPlayback::player};
    return &functions;
}
