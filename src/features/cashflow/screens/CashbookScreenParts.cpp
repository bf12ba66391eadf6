/*
 * Small builders and helpers shared by the cash-book screens: direction colours and arrows, tab
 * bars, error and loading pages, drop-downs, switch rows and snack-bar messages. Several builders
 * set object names ("loading", "error", "arrowIn", "arrowOut") that the screens use to tell which
 * state or widget is shown.
 */
#include "features/cashflow/screens/CashbookScreenParts.h"

#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/theme/AppTypography.h"
#include "core/utils/Exceptions.h"
#include "core/widgets/BusySpinner.h"
#include "core/widgets/CentredPage.h"
#include "core/widgets/ErrorView.h"
#include "core/widgets/SnackBar.h"
#include "core/widgets/WheelGuard.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QTabBar>
#include <QVBoxLayout>

namespace cashbook_detail {

QColor moneyColor(bool positive)
{
    // Money in or positive amounts use the success colour; everything else uses the error colour.
    return positive ? AppColors::success : AppColors::error;
}

void setTextColor(QLabel *label, const QColor &color)
{
    WidgetKit::setTextColor(label, color);
    // Replaces any earlier style sheet on the label, so this helper suits labels that are styled
    // only through it.
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppTheme::cssColor(color)));
}

QString directionIcon(bool in)
{
    // Money coming in points down and money going out points up.
    return in ? QStringLiteral("arrow_downward") : QStringLiteral("arrow_upward");
}

QWidget *directionBadge(bool in, BadgeShape shape, int size)
{
    // The icon is half the badge size. For example, size 40 gives a 20-pixel icon and, for a
    // circle, a radius of 20; any other shape uses a fixed 10-pixel corner radius.
    const QColor color = moneyColor(in);
    auto *badge = WidgetKit::iconLabel(directionIcon(in), color, size / 2, IconStyle::filled);
    badge->setObjectName(in ? QStringLiteral("arrowIn") : QStringLiteral("arrowOut"));
    badge->setFixedSize(size, size);
    badge->setAlignment(Qt::AlignCenter);
    const int radius = shape == BadgeShape::circle ? size / 2 : 10;
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;")
                             .arg(AppTheme::cssColor(WidgetKit::withAlpha(color, 0.12)))
                             .arg(radius));
    return badge;
}

// Tabs follow the order of labels and keep their natural width; the selected tab is drawn in the
// primary colour with a 3-pixel underline.
QTabBar *cashbookTabs(const QString &objectName, const QStringList &labels)
{
    auto *tabs = new QTabBar;
    tabs->setObjectName(objectName);
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    tabs->setCursor(Qt::PointingHandCursor);
    tabs->setFont(AppTypography::labelLarge().withWeight(600).font());
    for (const QString &label : labels)
        tabs->addTab(label);
    tabs->setStyleSheet(QStringLiteral("QTabBar::tab { background: transparent; color: %1; border: none;"
                                       " border-bottom: 3px solid transparent; padding: 10px 20px; margin: 0; }"
                                       "QTabBar::tab:selected { color: %2; border-bottom-color: %2; }"
                                       "QTabBar::tab:hover:!selected { color: %3; }")
                            .arg(AppTheme::cssColor(AppColors::textSecondary), AppTheme::cssColor(AppColors::primary),
                                 AppTheme::cssColor(AppColors::textPrimary)));
    return tabs;
}

ErrorView *stateErrorView(std::function<void()> onRetry)
{
    auto *view = new ErrorView({.onRetry = std::move(onRetry)});
    // Named "error" to match the state names the screens look up.
    view->setObjectName(QStringLiteral("error"));
    return view;
}

QString stateErrorText(std::exception_ptr error)
{
    // Puts "Error: " in front of the text errorText gives for the exception.
    return QStringLiteral("Error: ") + errorText(error);
}

QWidget *centredSpinner()
{
    // A 36-pixel spinner centred on a page named "loading".
    return CentredPage::middle(new BusySpinner(36, AppColors::primary), QStringLiteral("loading"));
}

QComboBox *dropdown(const QString &objectName)
{
    auto *combo = new QComboBox;
    combo->setObjectName(objectName);
    combo->setMinimumHeight(48);
    combo->setFont(AppTypography::bodyMedium().font());
    // Every cash-book drop-down gets the same WheelGuard and a 48-pixel minimum height, matching
    // the other form fields.
    WheelGuard::install(combo);
    return combo;
}

QWidget *switchRow(const QString &title, const QString &subtitle, QAbstractButton *toggle)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(WidgetKit::textLabel(title, AppTypography::bodyLarge().withWeight(500).font(), AppColors::textPrimary));
    // An empty subtitle adds no second line, so the title stands alone.
    if (!subtitle.isEmpty())
        texts->addWidget(WidgetKit::textLabel(subtitle, AppTypography::bodySmall().font(), AppColors::textSecondary));
    // The text column takes the spare width, which pushes the toggle to the right edge.
    layout->addLayout(texts, 1);
    layout->addWidget(toggle);
    return row;
}

void showSuccess(QWidget *screen, const QString &text)
{
    // The three helpers below pass the message to SnackBar's success, error and plain styles.
    SnackBar::success(screen, text);
}

void showFailure(QWidget *screen, const QString &text)
{
    SnackBar::error(screen, text);
}

void showNotice(QWidget *screen, const QString &text)
{
    SnackBar::showMessage(screen, text);
}

} // namespace cashbook_detail
