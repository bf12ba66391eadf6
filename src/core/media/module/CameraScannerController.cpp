/*
 * Runs barcode scanning on the default camera. The constructor joins the camera and a video sink
 * in one capture session, and start and stop switch the camera on and off. Each frame that reaches
 * _onFrame goes out through frameChanged, but decoding runs at most once per decodeIntervalMs.
 * When no camera is found, or the camera reports an error, a problem text is set and isAvailable
 * turns false.
 */
#include "core/media/module/CameraScannerController.h"

#include "core/scanner/BarcodeDecoder.h"

#include <QCamera>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

CameraScannerController::CameraScannerController(QObject *parent) : BarcodeScannerController(parent)
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    // With no camera, m_camera stays null, so start, stop and the destructor all do nothing.
    if (device.isNull()) {
        m_problem = tr("No camera was found on this computer.");
        return;
    }
    m_camera = new QCamera(device, this);
    m_sink = new QVideoSink(this);
    m_session.setCamera(m_camera);
    m_session.setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &CameraScannerController::_onFrame);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &text) {
        if (error == QCamera::NoError)
            return;
        m_problem = text.isEmpty() ? tr("The camera could not be started.") : text;
        m_running = false;
        Q_EMIT availabilityChanged();
    });
}

CameraScannerController::~CameraScannerController()
{
    if (m_camera)
        m_camera->stop();
}

void CameraScannerController::start()
{
    if (!m_camera || m_running)
        return;
    m_running = true;
    // Invalidated so that the first frame after a start is decoded at once, without waiting out
    // the interval.
    m_sinceDecode.invalidate();
    m_camera->start();
}

void CameraScannerController::stop()
{
    if (!m_camera || !m_running)
        return;
    m_running = false;
    m_camera->stop();
}

void CameraScannerController::_onFrame(const QVideoFrame &frame)
{
    if (!m_running || !frame.isValid())
        return;
    const QImage image = frame.toImage();
    Q_EMIT frameChanged(image);
    // With decodeIntervalMs 150 and frames at 0, 40 and 160 ms, decoding runs at 0 and 160; the
    // frame at 40 only emits frameChanged.
    if (m_sinceDecode.isValid() && m_sinceDecode.elapsed() < decodeIntervalMs)
        return;
    m_sinceDecode.start();
    const QList<Barcode> codes = decodeBarcodes(image);
    if (!codes.isEmpty())
        Q_EMIT detected(BarcodeCapture{codes});
}
