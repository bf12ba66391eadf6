#pragma once

#include "core/scanner/BarcodeCapture.h"

#include <QImage>
#include <QObject>

#include <functional>
#include <memory>

// A camera barcode scanner: started, stopped, and released by deleting it.
// While running it shows each frame and reports every frame in which it
// found codes.
class BarcodeScannerController : public QObject
{
    Q_OBJECT
public:
    using Factory = std::function<std::unique_ptr<BarcodeScannerController>()>;

    using QObject::QObject;

    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // False when the machine has no camera (or it failed); see problem().
    virtual bool isAvailable() const = 0;
    // What keeps the camera from working, in words for the user; empty when it works.
    virtual QString problem() const = 0;

    // A controller with the default settings: the camera one unless a test
    // set a factory.
    static std::unique_ptr<BarcodeScannerController> create();
    // Replaces what create() builds (tests); an empty factory restores the camera.
    static void setFactory(Factory factory);

Q_SIGNALS:
    void frameChanged(const QImage &frame);
    void detected(const BarcodeCapture &capture);
    void availabilityChanged();
};
