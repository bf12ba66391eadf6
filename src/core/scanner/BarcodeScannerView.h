#pragma once

#include "core/scanner/BarcodeCapture.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class BarcodeScannerController;

// The live picture of a scanner, scaled to cover the view with rounded
// corners, and each capture the scanner reports. Without a camera it says
// so in plain words instead.
class BarcodeScannerView : public QWidget
{
    Q_OBJECT
public:
    explicit BarcodeScannerView(BarcodeScannerController *controller, QWidget *parent = nullptr);

    // The words shown instead of the picture; empty while the camera works.
    QString problemText() const;

Q_SIGNALS:
    void detected(const BarcodeCapture &capture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _paintProblem(QPainter &painter, const QRectF &area);

    QPointer<BarcodeScannerController> m_controller;
    QImage m_frame;
};
