/*
 * Helpers shared by the customer screens: a plain-text label factory, a title bar whose back arrow
 * depends on the router, and leave, which pops the router when it can. Both the back-button click
 * and the deferred visibility check look up AppRouter::of(screen). They therefore only act once
 * the screen sits under a router.
 */
#include "features/customers/screens/CustomerScreenParts.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace customer_screens {

QLabel *text(const QString &text, const TextStyle &style, const QColor &color, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text format makes names containing "<" or "&" show literally instead of being read as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    WidgetKit::setTextColor(label, color);
    return label;
}

AppBarParts appBar(const QString &title, QWidget *screen)
{
    auto *bar = new QWidget(screen);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(QStringLiteral("#appBar { background: white; border-bottom: 1px solid %1; }")
                           .arg(AppTheme::cssColor(AppColors::systemGray5)));
    bar->setFixedHeight(64);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("backButton"));
    back->setIcon(AppIcons::icon(QStringLiteral("arrow_back"), AppColors::nearBlack));
    back->setIconSize(QSize(24, 24));
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    back->setCursor(Qt::PointingHandCursor);
    // The arrow stays hidden until the deferred check shows it, so a page with nothing to go back
    // to never flashes it.
    back->hide();
    QObject::connect(back, &QToolButton::clicked, screen, [screen] { leave(screen); });
    // The router places the page after building it.
    QTimer::singleShot(0, back, [back, screen] {
        // This runs once, on the next pass of the event loop, and is dropped if the button is
        // destroyed first. Later changes to canPop do not update the arrow.
        const AppRouter *router = AppRouter::of(screen);
        back->setVisible(router && router->canPop());
    });
    row->addWidget(back);
    auto *heading = text(title, AppTypography::appBarTitle().withWeight(600), AppColors::nearBlack, bar);
    heading->setObjectName(QStringLiteral("appBarTitle"));
    row->addWidget(heading);
    row->addStretch();
    auto *actions = new QHBoxLayout;
    actions->setSpacing(4);
    row->addLayout(actions);
    // The actions layout comes after the stretch, so buttons a caller adds to it sit at the right
    // end.
    return {bar, actions};
}

void leave(QWidget *screen)
{
    // With no router, or nothing to pop, this does nothing.
    if (AppRouter *router = AppRouter::of(screen); router && router->canPop())
        router->pop();
}

} // namespace customer_screens
