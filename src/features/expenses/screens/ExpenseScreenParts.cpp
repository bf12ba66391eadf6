#include "features/expenses/screens/ExpenseScreenParts.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/AppBar.h"
#include "core/widgets/SnackBar.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace expense_detail {

AppBar *expenseAppBar(QWidget *screen, const QString &title)
{
    QPointer<QWidget> page(screen);
    auto *bar = new AppBar({.title = title, .onBack = [page] {
                                if (AppRouter *router = page ? AppRouter::of(page) : nullptr; router && router->canPop())
                                    router->pop();
                            }});
    bar->setBackVisible(false);
    // The router is known once the page is placed in it.
    QTimer::singleShot(0, bar, [bar, page] {
        AppRouter *router = page ? AppRouter::of(page) : nullptr;
        bar->setBackVisible(router && router->canPop());
    });
    return bar;
}

QToolButton *addAppBarAction(AppBar *appBar, const QString &icon, const QString &toolTip,
                             std::function<void()> onPressed)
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
    QObject::connect(button, &QToolButton::clicked, button, [onPressed = std::move(onPressed)] { onPressed(); });
    static_cast<QHBoxLayout *>(appBar->layout())->addWidget(button);
    return button;
}

QString dayLabel(const QDate &day)
{
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("MMM d, yyyy"));
}

QString dayLabel(const QDateTime &time)
{
    return dayLabel(time.date());
}

void showMessage(QWidget *screen, const QString &text)
{
    SnackBar::showMessage(screen, text, std::nullopt, SnackBar::defaultDurationMs);
}

} // namespace expense_detail
