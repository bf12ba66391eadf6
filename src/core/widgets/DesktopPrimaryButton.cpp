/*
 * Paints a rounded, gradient-filled button with a drop shadow, hover and press animations, and a
 * loading spinner. m_hover and m_press are progress animations whose steps call restyle, which
 * sets the shadow and repaints; paintEvent reads the same progress values for scale and gradient.
 * While loading, a looping 0 to 360 degree animation repaints a spinning arc in place of the
 * label, and releases do not call the callback.
 */
#include "core/widgets/DesktopPrimaryButton.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/WidgetKit.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

using namespace WidgetKit;

namespace {

constexpr QColor orangeDark = AppColors::orange600;
constexpr QColor orangeDeeper = AppColors::orange700;

} // namespace

DesktopPrimaryButton::DesktopPrimaryButton(QString label, std::function<void()> onPressed, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_onPressed(std::move(onPressed))
{
    setFixedHeight(52);
    // Never takes keyboard focus; only the mouse triggers it.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(poppins(16, 600));
    m_shadow = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(m_shadow);
    m_hover = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
    m_press = progressAnimation(this, controlAnimationMs, QEasingCurve::OutCubic, [this](qreal) { restyle(); });
    m_spinner = new QVariantAnimation(this);
    m_spinner->setDuration(900);
    m_spinner->setStartValue(0.0);
    m_spinner->setEndValue(360.0);
    m_spinner->setLoopCount(-1);
    // Each spinner step only repaints; paintSpinner reads the current angle.
    connect(m_spinner, &QVariantAnimation::valueChanged, this, [this] { update(); });
    // Sets the resting shadow before the first paint.
    restyle();
}

void DesktopPrimaryButton::setLoading(bool loading)
{
    // Repeated calls are ignored, so a running spinner is not restarted.
    if (loading == m_loading)
        return;
    m_loading = loading;
    setCursor(loading ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (loading)
        m_spinner->start();
    else
        m_spinner->stop();
    update();
}

void DesktopPrimaryButton::enterEvent(QEnterEvent *)
{
    animateTowards(m_hover, true);
}

void DesktopPrimaryButton::leaveEvent(QEvent *)
{
    animateTowards(m_hover, false);
}

void DesktopPrimaryButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        setPressed(true);
}

void DesktopPrimaryButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A release counts as a click only after a press on this button, inside its rect and while not
    // loading, so dragging out before releasing cancels the click.
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    setPressed(false);
    if (rect().contains(event->position().toPoint()) && !m_loading && m_onPressed)
        m_onPressed();
}

void DesktopPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A full press shrinks the button to 0.98 of its size, about its centre.
    const qreal scale = 1.0 - 0.02 * valueOf(m_press);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    // Uses whichever of hover or press is further along, so a press without hover still darkens
    // the gradient.
    const qreal hover = qMax(valueOf(m_hover), valueOf(m_press));
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, blend(AppTheme::primaryColor, orangeDark, hover));
    fill.setColorAt(1, blend(orangeDark, orangeDeeper, hover));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    if (m_loading) {
        paintSpinner(painter);
        return;
    }
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, m_label);
}

void DesktopPrimaryButton::setPressed(bool pressed)
{
    m_pressed = pressed;
    animateTowards(m_press, pressed);
}

void DesktopPrimaryButton::restyle()
{
    const qreal hover = qMax(valueOf(m_hover), valueOf(m_press));
    // At rest the shadow has alpha 0.25, blur 10 and offset 4. At full hover it reaches 0.40 and
    // blur 16, and a full press lowers the offset to 2.
    m_shadow->setColor(withAlpha(AppTheme::primaryColor, 0.25 + 0.15 * hover));
    m_shadow->setBlurRadius(10 + 6 * hover);
    m_shadow->setOffset(0, 4 - 2 * valueOf(m_press));
    update();
}

void DesktopPrimaryButton::paintSpinner(QPainter &painter)
{
    // A 22-pixel square centred in the button, shrunk below by half the 2.5-pixel pen so the
    // stroke stays inside it.
    const QRectF ring(width() / 2.0 - 11, height() / 2.0 - 11, 22, 22);
    painter.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Qt arcs use sixteenths of a degree and run counter-clockwise, so the angle is negated to
    // spin clockwise; the arc spans 270 degrees, leaving a gap.
    const int start = -qRound(m_spinner->currentValue().toReal() * 16);
    painter.drawArc(ring.adjusted(1.25, 1.25, -1.25, -1.25), start, 270 * 16);
}
