/*
 * Turns a plain-text label into a link-like button. Hovering underlines it at once and animates
 * its colour from the primary colour toward orangeDark. A left-button release inside the label
 * calls the tap callback.
 */
#include "core/widgets/HoverTextButton.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/WidgetKit.h"

#include <QMouseEvent>
#include <QVariantAnimation>

using namespace WidgetKit;

namespace {

constexpr QColor orangeDark = AppColors::orange600;

} // namespace

HoverTextButton::HoverTextButton(const QString &label, std::function<void()> onTap, QWidget *parent)
    : QLabel(parent), m_onTap(std::move(onTap))
{
    setTextFormat(Qt::PlainText);
    setText(label);
    setFont(poppins(14, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic,
                                [this](qreal t) { setTextColor(this, blend(AppTheme::primaryColor, orangeDark, t)); });
    // Sets the resting colour directly, so the label is coloured before any animation has run.
    setTextColor(this, AppTheme::primaryColor);
}

void HoverTextButton::enterEvent(QEnterEvent *)
{
    setUnderlined(true);
    animateTowards(m_hover, true);
}

void HoverTextButton::leaveEvent(QEvent *)
{
    setUnderlined(false);
    animateTowards(m_hover, false);
}

void HoverTextButton::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left-button release that ends inside the label taps, so dragging off before release
    // cancels. With no callback, nothing happens.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void HoverTextButton::setUnderlined(bool underlined)
{
    QFont changed = font();
    changed.setUnderline(underlined);
    setFont(changed);
}
