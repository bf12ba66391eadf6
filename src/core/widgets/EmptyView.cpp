/*
 * Stacks a large filled icon, a title, a message and, when an action label is given, a
 * CustomButton. The column is centred vertically between two stretches. Title and message are
 * centred, word-wrapped labels whose text the getters read back.
 */
#include "core/widgets/EmptyView.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QColor iconGrey = AppColors::grey400;
constexpr QColor titleColor = AppColors::grey800;
constexpr QColor messageColor = AppColors::grey600;

// Makes a centred, word-wrapped label in the style's font. The style's colour is applied through a
// style sheet only when the style carries one; otherwise the label keeps its palette colour.
QLabel *centredLabel(const QString &text, const TextStyle &style, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style.font());
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (style.color)
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(*style.color)));
    return label;
}

} // namespace

EmptyView::EmptyView(EmptyViewOptions options, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch();

    auto *icon = new QLabel(this);
    // Rendered at the widget's device pixel ratio, so the 80-pixel icon stays sharp on
    // high-density screens.
    icon->setPixmap(AppIcons::pixmap(options.icon, iconGrey, 80, IconStyle::filled, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(16);

    m_title = centredLabel(options.title, AppTypography::titleLarge().withWeight(600).withColor(titleColor), this);
    column->addWidget(m_title);
    column->addSpacing(8);
    m_message = centredLabel(options.message, AppTypography::bodyMedium().withColor(messageColor), this);
    column->addWidget(m_message);

    // The action label, not onAction, decides whether a button exists. Without a label,
    // actionButton() stays null.
    if (!options.actionLabel.isEmpty()) {
        column->addSpacing(24);
        m_action = new CustomButton({.text = options.actionLabel, .onPressed = options.onAction,
                                     .icon = options.actionIcon}, this);
        column->addWidget(m_action, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

QString EmptyView::title() const
{
    return m_title->text();
}

QString EmptyView::message() const
{
    return m_message->text();
}
