/*
 * Implements the shared helpers: colour arithmetic, font and label factories, escaped tooltips,
 * and QVariantAnimation objects that run from 0 to 1. progressAnimation is the base that fadeIn
 * builds on. animateTowards and valueOf work on any such animation, so a control can reverse a
 * hover or focus change midway from its current value instead of jumping.
 */
#include "core/widgets/WidgetKit.h"

#include "core/theme/TextStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QVariantAnimation>

#include <algorithm>

namespace WidgetKit {

QColor withAlpha(QColor color, qreal alpha)
{
    // The colour arrives by value, so the caller's copy keeps its own alpha.
    color.setAlphaF(float(alpha));
    return color;
}

QColor blend(const QColor &from, const QColor &to, qreal t)
{
    // Linear mix per channel, alpha included: t 0 gives from, t 1 gives to, and t 0.25 from red
    // 0.0 to red 1.0 gives red 0.25.
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return QColor::fromRgbF(float(mix(from.redF(), to.redF())), float(mix(from.greenF(), to.greenF())),
                            float(mix(from.blueF(), to.blueF())), float(mix(from.alphaF(), to.alphaF())));
}

QFont poppins(qreal size, int weight)
{
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return style.font();
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // Both roles are set, so labels (WindowText) and text-entry widgets (Text) both take the
    // colour.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // PlainText turns off the label's automatic detection of rich text, so tags in the text appear
    // as typed.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

void setPlainToolTip(QWidget *widget, const QString &text)
{
    // A tooltip is drawn as rich text whenever it looks like markup, and a
    // plain one cannot be forced: so it is always rich text, escaped, in a
    // paragraph that keeps the spaces and line breaks as written.
    if (text.isEmpty()) {
        // An empty string clears any tooltip, because wrapping it would leave an empty paragraph
        // that still shows.
        widget->setToolTip({});
        return;
    }
    widget->setToolTip(QStringLiteral("<p style=\"margin:0; white-space:pre-wrap\">") + text.toHtmlEscaped()
                       + QStringLiteral("</p>"));
}

QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    auto *label = plainLabel(text, parent);
    label->setFont(font);
    setTextColor(label, color);
    return label;
}

QLabel *iconLabel(const QString &name, const QColor &color, int size, IconStyle style, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    // The pixmap is rendered at the label's device pixel ratio, read once at creation, so the icon
    // is sharp on high-density screens.
    label->setPixmap(AppIcons::pixmap(name, color, size, style, label->devicePixelRatioF()));
    return label;
}

QVariantAnimation *progressAnimation(QObject *parent, int durationMs, QEasingCurve::Type curve,
                                     std::function<void(qreal)> onValue)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // parent is the connection's context, so the callback stops once parent is destroyed. The
    // value is a real between 0 and 1, shaped by curve.
    QObject::connect(animation, &QVariantAnimation::valueChanged, parent,
                     [onValue = std::move(onValue)](const QVariant &value) { onValue(value.toReal()); });
    return animation;
}

QVariantAnimation *fadeIn(QWidget *widget, int durationMs, QEasingCurve::Type curve)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    // Transparent before the first step, so the widget never shows opaque before the fade begins.
    effect->setOpacity(0);
    widget->setGraphicsEffect(effect);
    // The QPointer guards the callback: once the effect is replaced or deleted, later steps do
    // nothing.
    QPointer<QGraphicsOpacityEffect> shown(effect);
    // A zero or negative duration is raised to 1 ms.
    QVariantAnimation *fade = progressAnimation(widget, std::max(1, durationMs), curve, [shown](qreal t) {
        if (shown)
            shown->setOpacity(t);
    });
    // Removing the effect when the fade finishes deletes it; the QPointer then reads null.
    QObject::connect(fade, &QVariantAnimation::finished, widget, [widget] { widget->setGraphicsEffect(nullptr); });
    fade->start();
    return fade;
}

bool animateTowards(QVariantAnimation *animation, bool forward)
{
    const auto direction = forward ? QAbstractAnimation::Forward : QAbstractAnimation::Backward;
    // Already heading the requested way: it keeps running untouched.
    if (animation->state() == QAbstractAnimation::Running && animation->direction() == direction)
        return true;
    // Reversing keeps the elapsed time. A forward run at 60 of 150 ms, asked to go back, restarts
    // backward from 60. When it is not running, forward starts at 0 and backward at the full
    // duration.
    const int elapsed = animation->state() == QAbstractAnimation::Running ? animation->currentTime()
                        : forward                                           ? 0
                                                                            : animation->duration();
    animation->stop();
    // A finished animation that is already at its target returns false. One that never ran has no
    // value; it counts as being at 0, so only a forward request starts it.
    if (animation->currentValue().isValid()) {
        const qreal at = animation->currentValue().toReal();
        if ((forward && at >= 1.0) || (!forward && at <= 0.0))
            return false;
    } else if (!forward) {
        return false;
    }
    animation->setDirection(direction);
    animation->start();
    // The time is set after start, because starting resets the time to the beginning of the chosen
    // direction.
    animation->setCurrentTime(elapsed);
    return true;
}

qreal valueOf(const QVariantAnimation *animation)
{
    // Before the first run currentValue is invalid, so it reads as 0.
    return animation->currentValue().isValid() ? animation->currentValue().toReal() : 0.0;
}

} // namespace WidgetKit
