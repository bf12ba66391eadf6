/*
 * Shows a white page with a centred logo, a word mark and two lines of smaller text, laid out only
 * the first time the screen is shown; the constructor sets just the name and the background.
 */
#include "features/auth/screens/SplashScreen.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Makes a centred label in the given style and colour with a transparent background, so the page's
// white shows through.
QLabel *line(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = WidgetKit::plainLabel(text, parent);
    label->setFont(style);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::cssColor(color)));
    return label;
}

} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splashScreen"));
    // Without this attribute a plain QWidget subclass does not paint the background its style
    // sheet sets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#splashScreen { background: white; }"));
}

// Built when first shown: a check that answers before the window appears
// replaces this screen unseen, without reading the logo or loading its fonts.
void SplashScreen::showEvent(QShowEvent *event)
{
    // The layout doubles as the built flag, so later shows do not build again.
    if (!layout())
        _build();
    QWidget::showEvent(event);
}

void SplashScreen::_build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 32);
    layout->addStretch();
    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    const qreal ratio = devicePixelRatioF();
    QPixmap image(QStringLiteral(":/assets/images/logo.png"));
    // Scaled in device pixels and then tagged with the ratio, so it shows at 120 logical pixels:
    // at ratio 2 the image is 240 by 240 pixels.
    image = image.scaled(QSize(120, 120) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    image.setDevicePixelRatio(ratio);
    logo->setPixmap(image);
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    layout->addSpacing(24);
    layout->addWidget(line(QStringLiteral("TESOKA"),
                           AppTypography::headlineMedium().withWeight(800).withLetterSpacing(4),
                           AppTheme::primaryColor, this));
    layout->addSpacing(4);
    layout->addWidget(line(QStringLiteral("Point of Sale"), AppTypography::bodyMedium().withLetterSpacing(1),
                           AppColors::grey500, this));
    layout->addStretch();
    layout->addWidget(line(QStringLiteral("Powered by Quorin Vale"),
                           AppTypography::bodySmall().withSize(11).withLetterSpacing(0.3), AppColors::grey400,
                           this));
}
