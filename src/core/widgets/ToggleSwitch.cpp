/*
 * Draws a checkable button as a pill-shaped track with a round thumb, at a fixed 48 by 28 size,
 * repainted from isChecked and isEnabled on every paint.
 */
#include "core/widgets/ToggleSwitch.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"

#include <QPainter>

namespace {

constexpr QColor offTrack = AppColors::coolGray300;

} // namespace

ToggleSwitch::ToggleSwitch(QColor activeColor, QWidget *parent) : QAbstractButton(parent), m_activeColor(activeColor)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize ToggleSwitch::sizeHint() const
{
    return {48, 28};
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor track = isChecked() ? m_activeColor : offTrack;
    // A disabled switch keeps its track colour at 40% opacity.
    if (!isEnabled())
        track.setAlphaF(0.4f);
    painter.setBrush(track);
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    // The thumb keeps a 3-pixel margin all round: at height 28 it is 22 across, at x 3 when off
    // and 48 - 22 - 3 = 25 when on.
    const qreal thumb = height() - 6;
    const qreal x = isChecked() ? width() - thumb - 3 : 3;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 3, thumb, thumb));
}
