/*
 * Encodes the text into a QR code once, at construction, and paints it inside a fixed square
 * filled white, with the margin left blank on each side.
 */
#include "core/widgets/QrCodeView.h"

#include <QPainter>

QrCodeView::QrCodeView(const QString &data, int size, int margin, QWidget *parent)
    : QWidget(parent), m_data(data), m_code(QrCode::encode(data)), m_margin(margin)
{
    setFixedSize(size, size);
}

void QrCodeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    m_code.paint(painter, QRectF(rect()).adjusted(m_margin, m_margin, -m_margin, -m_margin));
}
