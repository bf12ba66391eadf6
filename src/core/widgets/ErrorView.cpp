/*
 * Lays out a failed-load screen in a column centred by stretches. It holds a red error icon, an
 * optional title, the wrapped message and, when a retry callback is given, a CustomButton. Only
 * the message can change after construction.
 */
#include "core/widgets/ErrorView.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/CustomButton.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QColor titleColor = AppColors::grey800;
constexpr QColor messageColor = AppColors::grey600;

} // namespace

ErrorView::ErrorView(ErrorViewOptions options, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(0);
    column->addStretch();

    auto *icon = new QLabel(this);
    // The 64-pixel icon is rendered at the device pixel ratio to stay sharp.
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("error_outline"), AppTheme::errorColor, 64, IconStyle::filled,
                                     devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    column->addSpacing(16);

    m_title = WidgetKit::plainLabel(options.title, this);
    m_title->setFont(AppTypography::titleMedium().withWeight(600).font());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(titleColor)));
    column->addWidget(m_title);
    // With an empty title the label is still added but hidden, and its 8-pixel gap is skipped, so
    // the message sits 16 pixels under the icon.
    if (options.title.isEmpty())
        m_title->hide(); // the message alone
    else
        column->addSpacing(8);

    m_message = WidgetKit::plainLabel(options.message, this);
    m_message->setFont(AppTypography::bodyMedium().font());
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(messageColor)));
    column->addWidget(m_message);

    // The callback, not the label, decides whether the button exists. Without it, retryButton()
    // stays null. The label, variant and icon pass through unchanged.
    if (options.onRetry) {
        column->addSpacing(24);
        m_retry = new CustomButton({.text = options.retryLabel, .onPressed = options.onRetry,
                                    .variant = options.retryVariant, .icon = options.retryIcon}, this);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

QString ErrorView::title() const
{
    return m_title->text();
}

QString ErrorView::message() const
{
    return m_message->text();
}

void ErrorView::setMessage(const QString &message)
{
    // Replaces the text in place; the title and retry button stay as built.
    m_message->setText(message);
}
