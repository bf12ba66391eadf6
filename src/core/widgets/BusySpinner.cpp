/*
 * Draws an indeterminate spinner. A QVariantAnimation loops from 0 to 360 every 900 ms, and each
 * value change triggers a repaint. paintEvent draws a 270-degree arc rotated by the current value.
 * showEvent starts the animation and hideEvent stops it, so a hidden spinner causes no repaints.
 */
#include "core/widgets/BusySpinner.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

BusySpinner::BusySpinner(int diameter, QColor color, qreal strokeWidth, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_color(color.isValid() ? color : AppTheme::primaryColor),
      m_strokeWidth(strokeWidth)
{
    setObjectName(QStringLiteral("busySpinner"));
    setFixedSize(diameter, diameter);
    m_turn = new QVariantAnimation(this);
    m_turn->setDuration(900);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    // -1 loops forever; only hideEvent stops it.
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

QWidget *BusySpinner::centred(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->addWidget(new BusySpinner(36, AppColors::primary, 3, holder), 0, Qt::AlignCenter);
    return holder;
}

QSize BusySpinner::sizeHint() const
{
    return QSize(m_diameter, m_diameter);
}

bool BusySpinner::isSpinning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_color, m_strokeWidth, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Insetting by half the stroke keeps the pen inside the widget, and the extra half pixel
    // leaves room for antialiased edges; a stroke of 3 gives an inset of 2.
    const qreal inset = m_strokeWidth / 2 + 0.5;
    const QRectF ring = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt arc angles are in sixteenths of a degree with counter-clockwise positive, so negating the
    // value turns the arc clockwise; at 90 degrees the start is -1440.
    const int start = -qRound(m_turn->currentValue().toReal() * 16);
    painter.drawArc(ring, start, 270 * 16);
}

void BusySpinner::showEvent(QShowEvent *)
{
    m_turn->start();
}

void BusySpinner::hideEvent(QHideEvent *)
{
    m_turn->stop();
}
