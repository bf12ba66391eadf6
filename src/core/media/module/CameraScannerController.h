#pragma once

#include "core/scanner/BarcodeScannerController.h"

#include <QElapsedTimer>
#include <QMediaCaptureSession>

class QCamera;
class QVideoFrame;
class QVideoSink;

// The default camera through Qt Multimedia; frames are decoded on the UI
// thread at most every decodeIntervalMs, so the view stays fluid.
class CameraScannerController : public BarcodeScannerController
{
    Q_OBJECT
public:
    static constexpr int decodeIntervalMs = 150;

    explicit CameraScannerController(QObject *parent = nullptr);
    ~CameraScannerController() override;

    void start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }
    bool isAvailable() const override { return m_camera != nullptr && m_problem.isEmpty(); }
    QString problem() const override { return m_problem; }

private:
    void _onFrame(const QVideoFrame &frame);

    QCamera *m_camera = nullptr;
    QVideoSink *m_sink = nullptr;
    QMediaCaptureSession m_session;
    QElapsedTimer m_sinceDecode;
    QString m_problem;
    bool m_running = false;
};
