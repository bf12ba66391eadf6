#pragma once

#include "core/theme/AppIcons.h"

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QString>

#include <functional>

class QLabel;
class QObject;
class QVariantAnimation;
class QWidget;

// Small helpers the hand-drawn controls share: colours, Poppins fonts,
// labels and the 0-to-1 animations that drive hover, focus and reveals.
namespace WidgetKit {

// Hover, focus and press changes of the controls take this long.
inline constexpr int controlAnimationMs = 150;

QColor withAlpha(QColor color, qreal alpha);
// The colour a share t of the way from `from` to `to`.
QColor blend(const QColor &from, const QColor &to, qreal t);
QFont poppins(qreal size, int weight);

// Sets the text colour of a label or any other widget through its palette.
void setTextColor(QWidget *widget, const QColor &color);
// A label that draws its text as written, never as markup: every label whose
// text may come from the backend or the user is made here.
QLabel *plainLabel(const QString &text = {}, QWidget *parent = nullptr);
// Gives the widget a tooltip that shows its text as written, never as
// markup: every tooltip whose text may come from the backend or the user is
// set here. Empty text removes the tooltip.
void setPlainToolTip(QWidget *widget, const QString &text);
// A plain label in a font and colour.
QLabel *textLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
QLabel *iconLabel(const QString &name, const QColor &color, int size, IconStyle style, QWidget *parent = nullptr);

// A 0-to-1 animation owned by parent that calls back on every step.
QVariantAnimation *progressAnimation(QObject *parent, int durationMs, QEasingCurve::Type curve,
                                     std::function<void(qreal)> onValue);
// Fades the widget in from transparent, started at once; once opaque it is
// drawn directly again (an effect costs on every frame). Owned by the widget.
QVariantAnimation *fadeIn(QWidget *widget, int durationMs, QEasingCurve::Type curve);
// Runs the animation from where it is towards 1 (forward) or 0. False when
// it is already there, so nothing runs and no finished() will come.
bool animateTowards(QVariantAnimation *animation, bool forward);
// The animation's current value, or 0 before it first ran.
qreal valueOf(const QVariantAnimation *animation);

} // namespace WidgetKit
