/*
 * Builds a page's 56-pixel title bar as one horizontal row: an optional back button, a title label
 * that stretches, and icon buttons or other widgets appended at the end in call order. The
 * constructor sets the foreground colour once from the options. Every icon button made later by
 * addAction reuses that colour, so a filled bar keeps white icons throughout. forPage connects the
 * back arrow to the page's router and waits for the event loop to run before deciding whether the
 * arrow shows.
 */
#include "core/widgets/AppBar.h"

#include "core/routing/AppRouter.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppIcons.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/widgets/WidgetKit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr QColor titleColor = AppColors::nearBlack;

// Shared factory for the back arrow and the actions: a 40x40 auto-raised button with a 24-pixel
// icon tinted in the given colour. The 20px border radius is half the size, so the hover tint
// draws as a circle.
QToolButton *iconButton(const QString &icon, const QString &toolTip, const QColor &color, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(toolTip);
    button->setIcon(AppIcons::icon(icon, color));
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(40, 40);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; background: transparent; }"
                                         "QToolButton:hover { background: %1; }")
                              .arg(AppTheme::cssColor(AppColors::black8)));
    return button;
}

} // namespace

// A fill forces white content; otherwise the title colour is near-black, whether or not the bar is
// transparent.
AppBar::AppBar(AppBarOptions options, QWidget *parent)
    : QWidget(parent), m_foreground(options.fill ? QColor(Qt::white) : titleColor)
{
    setObjectName(QStringLiteral("appBar"));
    setFixedHeight(56);
    setAttribute(Qt::WA_StyledBackground);
    // fill wins over transparent; with neither set, the bar is white.
    if (options.fill)
        setStyleSheet(QStringLiteral("#appBar { background: %1; }").arg(AppTheme::cssColor(*options.fill)));
    else
        setStyleSheet(options.transparent ? QStringLiteral("#appBar { background: transparent; }")
                                          : QStringLiteral("#appBar { background: white; }"));
    auto *row = new QHBoxLayout(this);
    // The left margin is 8 with a back arrow and 16 without; setBackVisible keeps the same rule
    // when the arrow is toggled.
    row->setContentsMargins(options.onBack ? 8 : 16, 0, 16, 0);
    row->setSpacing(8);
    if (options.onBack) {
        m_back = iconButton(QStringLiteral("arrow_back"), tr("Back"), m_foreground, this);
        m_back->setObjectName(QStringLiteral("backButton"));
        // The callback is copied into the lambda, so the options struct need not outlive the bar.
        connect(m_back, &QToolButton::clicked, this, [onBack = options.onBack] { onBack(); });
        row->addWidget(m_back);
    }
    m_title = WidgetKit::plainLabel(options.title, this);
    m_title->setObjectName(QStringLiteral("appBarTitle"));
    m_title->setFont(AppTypography::appBarTitle().font());
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::cssColor(m_foreground)));
    // Stretch factor 1 gives the title all free width, pushing later actions to the right end.
    row->addWidget(m_title, 1);
}

void AppBar::setBackVisible(bool visible)
{
    // Bars built without onBack have no arrow, so the call changes nothing, margins included.
    if (!m_back)
        return;
    m_back->setVisible(visible);
    QMargins margins = layout()->contentsMargins();
    margins.setLeft(visible ? 8 : 16);
    layout()->setContentsMargins(margins);
}

QString AppBar::title() const
{
    return m_title->text();
}

void AppBar::setTitle(const QString &title)
{
    m_title->setText(title);
}

QToolButton *AppBar::addAction(const QString &icon, const QString &toolTip, std::function<void()> onPressed)
{
    auto *button = iconButton(icon, toolTip, m_foreground, this);
    connect(button, &QToolButton::clicked, this, [onPressed = std::move(onPressed)] { onPressed(); });
    // Appended after the title and any earlier actions, so actions appear in the order they were
    // added.
    layout()->addWidget(button);
    return button;
}

AppBar *AppBar::forPage(QWidget *page, const QString &title)
{
    // The QPointer turns null if the page is destroyed, so both lambdas check it before asking for
    // the router.
    QPointer<QWidget> guard(page);
    auto *bar = new AppBar({.title = title, .onBack = [guard] {
                                if (AppRouter *router = guard ? AppRouter::of(guard) : nullptr; router && router->canPop())
                                    router->pop();
                            }});
    bar->setBackVisible(false);
    // The router is known once the page is placed in it.
    QTimer::singleShot(0, bar, [bar, guard] {
        // Runs once control returns to the event loop. Because the timer's context is bar, the
        // callback is dropped if the bar is destroyed first. A router that cannot pop, as when the
        // page is first in its stack, keeps the arrow hidden.
        AppRouter *router = guard ? AppRouter::of(guard) : nullptr;
        bar->setBackVisible(router && router->canPop());
    });
    return bar;
}

void AppBar::addWidget(QWidget *widget)
{
    // Reparents the widget so the bar owns it, then appends it after the existing items.
    widget->setParent(this);
    layout()->addWidget(widget);
}
