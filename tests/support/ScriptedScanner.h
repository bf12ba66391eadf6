#pragma once

#include "core/scanner/BarcodeScannerController.h"

#include <QPointer>

// A scanner whose captures the test sends. While a ScriptedScanner lives,
// BarcodeScannerController::create() builds ScriptedScannerControllers and
// it keeps track of the latest one.
class ScriptedScannerController : public BarcodeScannerController
{
    Q_OBJECT
public:
    void start() override
    {
        ++starts;
        m_running = true;
    }
    void stop() override
    {
        ++stops;
        m_running = false;
    }
    bool isRunning() const override { return m_running; }
    bool isAvailable() const override { return available; }
    QString problem() const override { return available ? QString() : QStringLiteral("No camera was found on this computer."); }

    // Reports a capture as the camera would (also while stopped: a frame
    // decoded just before the stop).
    void capture(const BarcodeCapture &capture) { Q_EMIT detected(capture); }
    void captureText(const QString &text) { capture({{Barcode{text, QStringLiteral("EAN-13")}}}); }

    int starts = 0;
    int stops = 0;
    bool available = true;

private:
    bool m_running = false;
};

class ScriptedScanner
{
public:
    ScriptedScanner()
    {
        BarcodeScannerController::setFactory([this] {
            auto controller = std::make_unique<ScriptedScannerController>();
            controller->available = cameraAvailable;
            latest = controller.get();
            ++created;
            return controller;
        });
    }
    ~ScriptedScanner() { BarcodeScannerController::setFactory({}); }

    QPointer<ScriptedScannerController> latest; // null once released
    int created = 0;
    bool cameraAvailable = true;
};
