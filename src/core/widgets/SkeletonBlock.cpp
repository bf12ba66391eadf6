/*
 * Paints a rounded rectangle of one fixed grey whose alpha is the current shade, and lets mouse
 * events pass to the widget below.
 */
#include "core/widgets/SkeletonBlock.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QColor blockGrey = AppColors::grey400;

} // namespace

SkeletonBlock::SkeletonBlock(int radius, QWidget *parent) : QWidget(parent), m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SkeletonBlock::setShade(qreal shade)
{
    // An unchanged shade skips the repaint, so a pulse tick costs nothing on blocks already at
    // that value.
    if (qFuzzyCompare(shade, m_shade))
        return;
    m_shade = shade;
    update();
}

void SkeletonBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = blockGrey;
    fill.setAlphaF(float(m_shade));
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    painter.fillPath(path, fill);
}
