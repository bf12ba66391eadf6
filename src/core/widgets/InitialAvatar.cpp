/*
 * Paints a round avatar: setName stores the initial and both colours and schedules a repaint, and
 * paintEvent fills the widget's rect with the circle and draws the letter centred on it.
 */
#include "core/widgets/InitialAvatar.h"

#include "core/widgets/WidgetKit.h"

#include <QPainter>

InitialAvatar::InitialAvatar(int diameter, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("avatar"));
    setFixedSize(diameter, diameter);
}

QString InitialAvatar::initialOf(const QString &name)
{
    // left(1) takes a single UTF-16 code unit, which is then upper-cased.
    return name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper();
}

void InitialAvatar::setName(const QString &name, const QColor &letter, const QColor &fill)
{
    m_letter = initialOf(name);
    m_letterColor = letter;
    m_fill = fill;
    setProperty("letter", m_letter);
    update();
}

void InitialAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(rect());
    painter.setPen(m_letterColor);
    // The letter size follows the diameter: for a 40-pixel avatar the first argument is 16, at
    // weight 700.
    painter.setFont(WidgetKit::poppins(height() * 0.4, 700));
    painter.drawText(rect(), Qt::AlignCenter, m_letter);
}
