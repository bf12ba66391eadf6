#include "core/scanner/BarcodeScannerController.h"

#include "core/scanner/CameraScannerController.h"

namespace {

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
    return std::make_unique<CameraScannerController>();
}

void BarcodeScannerController::setFactory(Factory next)
{
    factory() = std::move(next);
}
