/*
 * Adds round, hover-tinted icon buttons to an AppBar. Each button is appended to the bar's
 * horizontal layout, so later actions follow earlier ones.
 */
#include "core/widgets/PageAppBar.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppBar.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace PageAppBar {

QToolButton *addAction(AppBar *appBar, const QString &icon, const QString &toolTip, std::function<void()> onPressed)
{
    auto *button = new QToolButton(appBar);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    button->setIcon(AppIcons::icon(icon, AppColors::grey800));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                         "QToolButton:hover { background: %1; }")
                              .arg(AppTheme::cssColor(AppColors::black8)));
    // The callback is moved into the lambda. Because the button is the connection's context, the
    // connection ends when the button is destroyed.
    QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
    // The bar's layout must be a QHBoxLayout, because static_cast does no check.
    static_cast<QHBoxLayout *>(appBar->layout())->addWidget(button);
    return button;
}

} // namespace PageAppBar
