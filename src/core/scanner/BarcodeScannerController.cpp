/*
 * Chooses what create() builds: a factory set with setFactory if there is one, else the media
 * module's camera scanner, else a controller that reports no camera.
 */
#include "core/scanner/BarcodeScannerController.h"

#include "core/media/MediaModule.h"

namespace {

// Stands in for the camera when the media module cannot be loaded.
class MissingCamera : public BarcodeScannerController
{
public:
    void start() override {}
    void stop() override {}
    bool isRunning() const override { return false; }
    bool isAvailable() const override { return false; }
    QString problem() const override { return tr("The camera could not be started."); }
};

// A function-local static, created on first use; an empty std::function tests false, so create()
// falls back to the camera path.
BarcodeScannerController::Factory &factory()
{
    static BarcodeScannerController::Factory current;
    return current;
}

} // namespace

std::unique_ptr<BarcodeScannerController> BarcodeScannerController::create()
{
    if (factory())
        return factory()();
    if (const MediaFunctions *media = MediaModule::functions())
        return media->createCameraScanner();
    return std::make_unique<MissingCamera>();
}

void BarcodeScannerController::setFactory(Factory next)
{
    factory() = std::move(next);
}
