/*
 * Paints a 270-degree arc that a 16 ms timer turns, and starts or stops the timer in the show and
 * hide events so that a hidden indicator costs nothing.
 */
#include "core/widgets/ProgressIndicator.h"

#include "core/theme/AppTheme.h"

#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

ProgressIndicator::ProgressIndicator(int diameter, QColor color, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_color(color.isValid() ? color : AppTheme::primaryColor)
{
    setObjectName(QStringLiteral("progressIndicator"));
    setFixedSize(diameter, diameter);
    m_timer = new QTimer(this);
    m_timer->setInterval(16);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // At 8 degrees per 16 ms tick, a full turn takes 45 ticks, about 0.72 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

QWidget *ProgressIndicator::centred(QWidget *parent, int diameter)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->addWidget(new ProgressIndicator(diameter, {}, holder), 0, Qt::AlignCenter);
    return holder;
}

QSize ProgressIndicator::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void ProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // For example, a diameter of 36 gives a 4-pixel stroke and 28 gives about 3.1; below 18 the
    // 2-pixel floor applies.
    const qreal stroke = std::max(2.0, m_diameter / 9.0);
    QPen pen(m_color, stroke);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The rect is inset by half the stroke so that the pen's outer edge stays inside the widget.
    const QRectF area = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    // QPainter takes angles in sixteenths of a degree. Negating the start makes the arc move
    // clockwise as m_angle grows.
    painter.drawArc(area, -m_angle * 16, 270 * 16);
}

void ProgressIndicator::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer->start();
}

void ProgressIndicator::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer->stop();
}
