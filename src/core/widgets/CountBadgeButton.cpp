/*
 * An icon tool button with a child label placed at a fixed spot as a red count badge. setCount
 * writes the number into that label and countText reads it back.
 */
#include "core/widgets/CountBadgeButton.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>

CountBadgeButton::CountBadgeButton(const QString &icon, const QString &toolTip, QWidget *parent)
    : QToolButton(parent)
{
    setIcon(AppIcons::icon(icon, AppColors::nearBlack));
    setIconSize(QSize(24, 24));
    setFixedSize(44, 44);
    setAutoRaise(true);
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
    m_badge = WidgetKit::textLabel({}, AppTypography::labelSmall().withWeight(700).font(), AppColors::white, this);
    m_badge->setObjectName(QStringLiteral("countBadge"));
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setStyleSheet(QStringLiteral("#countBadge { background: %1; border-radius: 9px; }")
                               .arg(AppTheme::cssColor(AppColors::error)));
    // Fixed geometry inside the 44x44 button: 18 wide from x 24, so the right edge is at 42. The
    // 9px radius is half of 18, which makes the badge a circle.
    m_badge->setGeometry(24, 2, 18, 18);
}

void CountBadgeButton::setCount(qsizetype count)
{
    // Every count, zero included, is written as plain digits; nothing here hides the badge.
    m_badge->setText(QString::number(count));
}

QString CountBadgeButton::countText() const
{
    return m_badge->text();
}
