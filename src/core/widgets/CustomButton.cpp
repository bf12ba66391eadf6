/*
 * Paints a Material-like button entirely by hand on QAbstractButton, with all state held in the
 * options. _updateState derives the enabled flag, cursor and spinner timer from onPressed and
 * isLoading, and must run after either changes. A click goes through _handlePress to onPressed.
 * paintEvent draws the fill, a state overlay and the outline for secondary, then either the
 * centred icon and elided label or a turning arc. The colour getters serve both painting and
 * callers, so both agree on the current look.
 */
#include "core/widgets/CustomButton.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/HapticsUtil.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QtMath>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

constexpr int radius = 12;
constexpr int kIconSize = 20;
constexpr int kIconGap = 8;
constexpr int spinnerSize = 20;
constexpr qreal spinnerStroke = 2;
constexpr qreal outlineWidth = 1.5;

// Material's disabled look: black at 12 % for fills and frames, 38 % for content.
constexpr QColor disabledFill = AppColors::black12;
constexpr QColor disabledContent = AppColors::black38;

} // namespace

QString toString(ButtonVariant variant)
{
    // Indexed by the enum's value, so this array's order must match the declaration order of
    // ButtonVariant.
    static const char *names[] = {"primary", "secondary", "success", "danger", "text"};
    return QStringLiteral("ButtonVariant.") + QLatin1String(names[int(variant)]);
}

QString toString(ButtonSize size)
{
    static const char *names[] = {"small", "medium", "large"};
    return QStringLiteral("ButtonSize.") + QLatin1String(names[int(size)]);
}

CustomButton::CustomButton(CustomButtonOptions options, QWidget *parent)
    : QAbstractButton(parent), m_options(std::move(options))
{
    QAbstractButton::setText(m_options.text);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // The size option fixes the height; only the width varies.
    setFixedHeight(heightFor(m_options.size));
    // Text buttons keep their natural width; the others take Preferred, or Expanding when full
    // width.
    const bool stretches = m_options.variant != ButtonVariant::text;
    setSizePolicy(stretches ? (m_options.isFullWidth ? QSizePolicy::Expanding : QSizePolicy::Preferred)
                            : QSizePolicy::Fixed,
                  QSizePolicy::Fixed);
    m_spinnerTimer = new QTimer(this);
    // About 60 ticks a second, each advancing 6 degrees, so a full turn takes 60 ticks, roughly
    // one second.
    m_spinnerTimer->setInterval(16);
    connect(m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_spinnerAngle = (m_spinnerAngle + 6) % 360;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, &CustomButton::_handlePress);
    _updateState();
}

int CustomButton::heightFor(ButtonSize size)
{
    switch (size) {
    case ButtonSize::small: return 36;
    case ButtonSize::medium: return 48;
    case ButtonSize::large: return 56;
    }
    // Reached only for a value outside the enum; falls back to medium.
    return 48;
}

void CustomButton::setOnPressed(std::function<void()> onPressed)
{
    m_options.onPressed = std::move(onPressed);
    _updateState();
}

void CustomButton::setLoading(bool loading)
{
    m_options.isLoading = loading;
    _updateState();
}

void CustomButton::setIconName(const QString &icon)
{
    m_options.icon = icon;
    updateGeometry();
    update();
}

void CustomButton::_updateState()
{
    // A missing callback and a running spinner both disable the button, which also blocks clicks
    // and the hover overlay.
    setEnabled(m_options.onPressed && !m_options.isLoading);
    setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (m_options.isLoading)
        m_spinnerTimer->start();
    else
        m_spinnerTimer->stop();
    update();
}

void CustomButton::_handlePress()
{
    if (!m_options.onPressed || m_options.isLoading)
        return;
    HapticsUtil::light();
    // Copied: the action may replace itself or delete this button.
    const auto action = m_options.onPressed;
    action();
}

bool CustomButton::_isFilled() const
{
    return m_options.variant == ButtonVariant::primary || m_options.variant == ButtonVariant::success
           || m_options.variant == ButtonVariant::danger;
}

QColor CustomButton::_variantColor() const
{
    switch (m_options.variant) {
    case ButtonVariant::success: return AppTheme::successColor;
    case ButtonVariant::danger: return AppTheme::errorColor;
    default: return AppTheme::primaryColor;
    }
}

int CustomButton::_horizontalPadding() const
{
    return m_options.variant == ButtonVariant::text ? 16 : 24;
}

TextStyle CustomButton::labelStyle() const
{
    // Small buttons use body-medium, the others the button style, both at weight 600 in the
    // current content colour.
    const TextStyle &base = m_options.size == ButtonSize::small ? AppTypography::bodyMedium() : AppTypography::button();
    return base.withWeight(600).withColor(foregroundColor());
}

QColor CustomButton::foregroundColor() const
{
    // A busy button keeps its colours so the spinner reads as progress.
    if (!isEnabled() && !m_options.isLoading)
        return disabledContent;
    // Filled variants draw white content; secondary and text draw in the primary colour.
    return _isFilled() ? QColor(Qt::white) : AppTheme::primaryColor;
}

QColor CustomButton::backgroundColor() const
{
    if (!_isFilled())
        return QColor();
    // Disabled and not loading gets the grey fill; a loading button keeps its variant colour.
    if (!isEnabled() && !m_options.isLoading)
        return disabledFill;
    return _variantColor();
}

QSize CustomButton::sizeHint() const
{
    const QFontMetricsF metrics(labelStyle().font());
    // An advance of 73.2 gives 75, an icon adds 28 for 103, and a primary button's 2x24 padding
    // makes it 151 wide.
    int content = qCeil(metrics.horizontalAdvance(text())) + 1; // elision measures in fractions
    if (!m_options.icon.isEmpty())
        content += kIconSize + kIconGap;
    content = qMax(content, spinnerSize);
    return QSize(content + 2 * _horizontalPadding(), heightFor(m_options.size));
}

QSize CustomButton::minimumSizeHint() const
{
    // Text buttons cannot shrink below their natural width; the others may shrink to the spinner
    // plus padding, and the label is then elided.
    if (m_options.variant == ButtonVariant::text)
        return sizeHint();
    return QSize(spinnerSize + 2 * _horizontalPadding(), heightFor(m_options.size));
}

void CustomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset is half the 1.5 outline, so the secondary border's stroke stays inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    QPainterPath shape;
    shape.addRoundedRect(frame, radius, radius);

    const QColor fill = backgroundColor();
    if (fill.isValid())
        painter.fillPath(shape, fill);

    // Hover, press and keyboard focus: the content colour laid thinly over the fill.
    qreal overlay = 0;
    // A press and keyboard focus share the stronger tint, mouse hover alone is lighter, and a
    // disabled button gets none.
    if (isEnabled()) {
        if (isDown())
            overlay = 0.10;
        else if (m_keyboardFocus && hasFocus())
            overlay = 0.10;
        else if (underMouse())
            overlay = 0.08;
    }
    if (overlay > 0) {
        QColor tint = foregroundColor();
        tint.setAlphaF(overlay);
        painter.fillPath(shape, tint);
    }

    if (m_options.variant == ButtonVariant::secondary) {
        // The outline stays primary while loading, matching the content colour.
        QColor border = isEnabled() || m_options.isLoading ? AppTheme::primaryColor : disabledFill;
        painter.setPen(QPen(border, outlineWidth));
        painter.drawPath(shape);
    }

    // The content area drops the horizontal padding on both sides; the icon and label, or the
    // spinner, centre inside it.
    const QRect content = rect().adjusted(_horizontalPadding(), 0, -_horizontalPadding(), 0);
    if (m_options.isLoading)
        _paintSpinner(painter, content);
    else
        _paintContent(painter, content);
}

void CustomButton::_paintContent(QPainter &painter, const QRect &area)
{
    const QColor color = foregroundColor();
    const QFont font = labelStyle().font();
    const QFontMetrics metrics(font);
    const bool hasIcon = !m_options.icon.isEmpty();
    const int reserved = hasIcon ? kIconSize + kIconGap : 0;
    // The label is elided to the width left after the icon, never below zero.
    const QString label = metrics.elidedText(text(), Qt::ElideRight, qMax(0, area.width() - reserved));
    const int width = reserved + metrics.horizontalAdvance(label);
    // Starts where the icon and label are centred as one block; in a 200-wide area, a 120-wide
    // block starts 40 in, and a block wider than the area starts at the left edge.
    int x = area.left() + qMax(0, (area.width() - width) / 2);

    if (hasIcon) {
        const QRect iconRect(x, area.center().y() - kIconSize / 2 + 1, kIconSize, kIconSize);
        AppIcons::icon(m_options.icon, color).paint(&painter, iconRect);
        x += reserved;
    }
    painter.setFont(font);
    painter.setPen(color);
    // The text box runs from x to the area's right edge inclusive, hence the +1.
    painter.drawText(QRect(x, area.top(), area.right() - x + 1, area.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     label);
}

void CustomButton::_paintSpinner(QPainter &painter, const QRect &area)
{
    const QRectF box(area.center().x() - spinnerSize / 2.0 + 0.5, area.center().y() - spinnerSize / 2.0 + 0.5,
                     spinnerSize, spinnerSize);
    const QRectF ring = box.adjusted(spinnerStroke / 2, spinnerStroke / 2, -spinnerStroke / 2, -spinnerStroke / 2);
    // The pen uses the content colour, which a loading button keeps rather than greying out.
    QPen pen(foregroundColor(), spinnerStroke);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 270-degree arc turning clockwise, as Material's indeterminate spinner.
    painter.drawArc(ring, -m_spinnerAngle * 16, 270 * 16);
}

void CustomButton::focusInEvent(QFocusEvent *event)
{
    // Only Tab and Backtab count as keyboard focus, so a button focused by a mouse click shows no
    // focus tint.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void CustomButton::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

void CustomButton::changeEvent(QEvent *event)
{
    // Repaints when the enabled state changes, so the disabled greys appear or clear even when
    // setEnabled is called from outside _updateState.
    if (event->type() == QEvent::EnabledChange)
        update();
    QAbstractButton::changeEvent(event);
}
