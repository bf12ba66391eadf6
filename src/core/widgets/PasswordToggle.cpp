/*
 * Draws a 36-pixel eye button with two animations. One cross-fades the two icons and the other
 * fades a rounded hover fill; both only trigger repaints, and paintEvent reads their current
 * values. A left-button release inside the widget calls onTap, and the owner then calls setShown,
 * which starts the fade.
 */
#include "core/widgets/PasswordToggle.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/widgets/WidgetKit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

using namespace WidgetKit;

namespace {

constexpr QColor iconGrey = AppColors::slate400;
constexpr QColor hoverFill = AppColors::slate100;

qreal valueOr(const QVariantAnimation *animation, bool fallback)
{
    return animation->currentValue().isValid() ? animation->currentValue().toReal() : (fallback ? 1.0 : 0.0);
}

} // namespace

PasswordToggle::PasswordToggle(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("passwordToggle"));
    setFixedSize(36, 36);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    m_fade = progressAnimation(this, controlAnimationMs, QEasingCurve::InOutQuad, [this](qreal) { update(); });
    m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { update(); });
}

void PasswordToggle::setShown(bool shown)
{
    // Repeating the current state starts no animation.
    if (shown == m_shown)
        return;
    m_shown = shown;
    animateTowards(m_fade, shown);
}

void PasswordToggle::enterEvent(QEnterEvent *)
{
    animateTowards(m_hover, true);
}

void PasswordToggle::leaveEvent(QEvent *)
{
    animateTowards(m_hover, false);
}

void PasswordToggle::mouseReleaseEvent(QMouseEvent *event)
{
    // Requiring the release inside rect means a press dragged off the button and released
    // elsewhere does not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void PasswordToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(hoverFill, valueOr(m_hover, false)));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
    // For example, at 0.25 the crossed-out eye is drawn at opacity 0.75 and the open eye at 0.25,
    // so the two icons always sum to full opacity.
    const qreal shown = valueOr(m_fade, m_shown);
    // A 20-pixel icon is centred in the 36-pixel square, offset by (36 - 20) / 2 = 8 on each axis.
    const QRect iconRect((width() - 20) / 2, (height() - 20) / 2, 20, 20);
    const qreal dpr = devicePixelRatioF();
    painter.setOpacity(1.0 - shown);
    painter.drawPixmap(iconRect,
                       AppIcons::pixmap(QStringLiteral("visibility_off"), iconGrey, 20, IconStyle::outlined, dpr));
    painter.setOpacity(shown);
    painter.drawPixmap(iconRect, AppIcons::pixmap(QStringLiteral("visibility"), iconGrey, 20, IconStyle::outlined, dpr));
}
