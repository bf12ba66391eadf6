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
    update();
}

QColor FilterChip::backgroundColor() const
{
    if (m_options.isSelected)
        return selectedFill;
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

QSize FilterChip::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {paddingX * 2 + chipIcon + gap + textWidth, chipHeight};
}

void FilterChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(box, 12, 12);
    painter.fillPath(path, backgroundColor());
    if (!m_options.isSelected) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(path);
    }
    const int iconY = (height() - chipIcon) / 2;
    painter.drawPixmap(QRect(paddingX, iconY, chipIcon, chipIcon),
                       AppIcons::pixmap(m_options.icon, iconColor(), chipIcon, IconStyle::filled, devicePixelRatioF()));
    painter.setPen(foregroundColor());
    painter.setFont(font());
    painter.drawText(QRect(paddingX + chipIcon + gap, 0, width() - paddingX * 2 - chipIcon - gap, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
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
