/*
 * Paints the scanner's latest frame with a centred guide square, or a problem message instead, and
 * passes on the controller's detections. The constructor stores each frame and repaints.
 * Availability changes only repaint, since paintEvent asks problemText() each time whether the
 * camera works. m_controller is a QPointer, so once the controller is deleted the view shows no
 * problem and keeps painting its last frame.
 */
#include "core/scanner/BarcodeScannerView.h"

#include "core/scanner/BarcodeScannerController.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int radius = 12;
constexpr QColor backdrop = AppColors::coolGray900;
constexpr QColor mutedText = AppColors::coolGray300;

} // namespace

BarcodeScannerView::BarcodeScannerView(BarcodeScannerController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setMinimumHeight(200);
    connect(controller, &BarcodeScannerController::frameChanged, this, [this](const QImage &frame) {
        m_frame = frame;
        update();
    });
    connect(controller, &BarcodeScannerController::detected, this, &BarcodeScannerView::detected);
    connect(controller, &BarcodeScannerController::availabilityChanged, this, qOverload<>(&QWidget::update));
}

QString BarcodeScannerView::problemText() const
{
    // A missing controller counts as no problem, so the frame path is painted.
    if (!m_controller || m_controller->isAvailable())
        return {};
    return m_controller->problem() + QLatin1Char('\n') + tr("You can still type the barcode into the Barcode field.");
}

void BarcodeScannerView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    QPainterPath clip;
    clip.addRoundedRect(area, radius, radius);
    // Clipping to the rounded rectangle keeps the backdrop, the image and the guide inside the
    // corners.
    painter.setClipPath(clip);
    painter.fillRect(area, backdrop);

    if (!problemText().isEmpty()) {
        _paintProblem(painter, area);
        return;
    }
    if (!m_frame.isNull()) {
        // Cover: fill the view, cropping what overflows.
        const QSizeF scaled = QSizeF(m_frame.size()).scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(area.center().x() - scaled.width() / 2, area.center().y() - scaled.height() / 2,
                            scaled.width(), scaled.height());
        painter.drawImage(target, m_frame);
    }
    // The frame to hold the code in.
    const qreal side = qMin(area.width(), area.height()) * 0.6;
    const QRectF guide(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    painter.setPen(QPen(AppTheme::primaryColor, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(guide, radius, radius);
}

void BarcodeScannerView::_paintProblem(QPainter &painter, const QRectF &area)
{
    const int iconSize = 56;
    // The icon ends 24 px above the centre line; the text starts 8 px above it and is inset 32 px
    // on each side.
    const QPointF iconAt(area.center().x() - iconSize / 2.0, area.center().y() - iconSize - 24);
    painter.drawPixmap(iconAt, AppIcons::pixmap(QStringLiteral("no_photography"), mutedText, iconSize,
                                                IconStyle::filled, devicePixelRatioF()));
    painter.setPen(mutedText);
    painter.setFont(AppTypography::bodyLarge().font());
    const QRectF textArea(area.left() + 32, area.center().y() - 8, area.width() - 64, area.height() / 2);
    painter.drawText(textArea, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, problemText());
}
