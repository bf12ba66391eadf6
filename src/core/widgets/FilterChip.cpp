/*
 * Paints a rounded filter chip itself and relies on QAbstractButton for click handling. The
 * selection flag kept in the options drives the colour getters, the icon shown and the bold label.
 * The hover flag, set by the enter and leave events, tints the fill of an unselected chip. A click
 * calls the optional onTap. The chip never changes its own selection; only setSelected does.
 */
#include "core/widgets/FilterChip.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QColor selectedFill = AppColors::coolGray800;
constexpr QColor hoverFill = AppColors::coolGray100;
constexpr QColor border = AppColors::coolGray200;
constexpr QColor labelGrey = AppColors::coolGray700;
constexpr QColor iconGrey = AppColors::coolGray500;
constexpr int chipIcon = 18;
constexpr int paddingX = 16;
constexpr int gap = 8;
constexpr int chipHeight = 40;

} // namespace

FilterChip::FilterChip(FilterChipOptions options, QWidget *parent) : QAbstractButton(parent), m_options(std::move(options))
{
    setText(m_options.label);
    setCursor(Qt::PointingHandCursor);
    // Focus comes by Tab only, not by clicking.
    setFocusPolicy(Qt::TabFocus);
    setFont(AppTypography::labelLarge().withWeight(500).font());
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_options.onTap)
            m_options.onTap();
    });
}

void FilterChip::setSelected(bool selected)
{
    if (m_options.isSelected == selected)
        return;
    m_options.isSelected = selected;
    // The icon shown can change with selection, and sizeHint() follows it, so the layout is told
    // before the repaint.
    updateGeometry();
    update();
}

QColor FilterChip::backgroundColor() const
{
    if (m_options.isSelected)
        return m_options.selectedColor.value_or(selectedFill);
    return m_isHovered ? hoverFill : QColor(Qt::white);
}

QColor FilterChip::foregroundColor() const
{
    return m_options.isSelected ? QColor(Qt::white) : labelGrey;
}

QColor FilterChip::iconColor() const
{
    if (m_options.isSelected)
        return Qt::white;
    return m_options.color.value_or(iconGrey);
}

QString FilterChip::shownIcon() const
{
    return m_options.isSelected && !m_options.selectedIcon.isEmpty() ? m_options.selectedIcon : m_options.icon;
}

QSize FilterChip::sizeHint() const
{
    QFont labelFont = font();
    // Measured in bold whenever a selected colour exists, even while unselected, because
    // paintEvent bolds only then. Example: an 18-pixel icon and a 60-pixel label give 16 * 2 + 18
    // + 8 + 60 = 118 by 40.
    if (m_options.selectedColor)
        labelFont.setWeight(QFont::Bold); // the widest form, so selecting does not move the row
    const int textWidth = QFontMetrics(labelFont).horizontalAdvance(text());
    const int iconWidth = shownIcon().isEmpty() ? 0 : chipIcon + gap;
    return {paddingX * 2 + iconWidth + textWidth, chipHeight};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel border on whole pixels inside the widget, not half
    // clipped at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    painter.fillPath(path, backgroundColor());
    // Only the unselected chip gets a border; the selected chip is its fill alone.
    if (!m_options.isSelected) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
    const QString icon = shownIcon();
    int textLeft = paddingX;
    if (!icon.isEmpty()) {
        // The icon is centred vertically at the left padding, and the text then starts after the
        // icon and its gap.
        const int iconY = (height() - chipIcon) / 2;
        painter.drawPixmap(QRect(paddingX, iconY, chipIcon, chipIcon),
                           AppIcons::pixmap(icon, iconColor(), chipIcon, IconStyle::filled, devicePixelRatioF()));
        textLeft += chipIcon + gap;
    }
    painter.setPen(foregroundColor());
    QFont labelFont = font();
    if (m_options.isSelected && m_options.selectedColor)
        labelFont.setWeight(QFont::Bold);
    painter.setFont(labelFont);
    painter.drawText(QRect(textLeft, 0, width() - textLeft - paddingX, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

void FilterChip::enterEvent(QEnterEvent *event)
{
    m_isHovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void FilterChip::leaveEvent(QEvent *event)
{
    m_isHovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}
