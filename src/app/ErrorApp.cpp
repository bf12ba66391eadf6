/*
 * Builds the start-failure screen: a white, centred column holding an error icon, a fixed title,
 * the failure message and a hint. Each text comes from line, which gives it its own font and
 * colour, and makes it wrapped and selectable.
 */
#include "app/ErrorApp.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace detail {

namespace {

QLabel *line(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    // Each line is centred, wrapped and selectable by mouse, so a long message fits the window and
    // can be copied. The colour is set through a style sheet using the theme's CSS form of the
    // colour.
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(color)));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

ErrorApp::ErrorApp(const QString &message, QWidget *parent) : QWidget(parent), m_message(message)
{
    // The selector "#errorApp" matches this widget only, so the labels do not take the white
    // background. WA_StyledBackground makes a plain QWidget paint it.
    setObjectName(QStringLiteral("errorApp"));
    setWindowTitle(QStringLiteral("Tesoka POS"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#errorApp { background: white; }"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(32, 32, 32, 32);
    // This stretch and the one at the bottom keep the block vertically centred at any window
    // height.
    layout->addStretch();
    auto *icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("error_outline"), Qt::red, 64));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addWidget(line(QStringLiteral("Tesoka POS failed to start"),
                           AppTypography::titleLarge().withSize(22).withWeight(700), AppColors::grey900, this));
    layout->addSpacing(12);
    // The message is shown as given, for example "Database initialization failed: " followed by
    // the exception text from createRootView.
    layout->addWidget(line(message, AppTypography::bodyMedium().withSize(14), AppColors::grey500, this));
    layout->addSpacing(16);
    layout->addWidget(line(QStringLiteral("Try running the app as Administrator, or reinstall."),
                           AppTypography::bodySmall().withSize(13), AppColors::grey700, this));
    layout->addStretch();
}

} // namespace detail
