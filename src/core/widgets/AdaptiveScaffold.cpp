/*
 * Lays out a screen as one column: an optional strip holding the app bar and tab bar, then the
 * body stretched to fill. A floating action button sits over the bottom-right corner, outside the
 * layout. Whether any ancestor is a DesktopNavigationWrapper decides the strip's look. _applyForm
 * rechecks this on construction, on reparenting and on each show, and gives the strip a white
 * background with a drop shadow when inside. The button is repositioned on every resize and
 * whenever its own layout asks to be recomputed.
 */
#include "core/widgets/AdaptiveScaffold.h"

#include "core/widgets/DesktopNavigationWrapper.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QVBoxLayout>

AdaptiveScaffold::AdaptiveScaffold(QWidget *appBar, QWidget *body, QWidget *floatingActionButton, QWidget *parent)
    : AdaptiveScaffold(Parts{.appBar = appBar, .body = body, .floatingActionButton = floatingActionButton}, parent)
{
}

AdaptiveScaffold::AdaptiveScaffold(Parts parts, QWidget *parent)
    : QWidget(parent), m_tabBar(parts.tabBar), m_floatingActionButton(parts.floatingActionButton)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The strip exists only with an app bar or tab bar. Later code treats a null m_appBarStrip as
    // "no strip".
    if (parts.appBar || parts.tabBar) {
        m_appBarStrip = new QWidget(this);
        m_appBarStrip->setObjectName(QStringLiteral("appBarStrip"));
        // Lets the #appBarStrip style sheet paint the background of this plain QWidget.
        m_appBarStrip->setAttribute(Qt::WA_StyledBackground);
        auto *stripLayout = new QVBoxLayout(m_appBarStrip);
        stripLayout->setContentsMargins(0, 0, 0, 0);
        stripLayout->setSpacing(0);
        if (parts.appBar)
            stripLayout->addWidget(parts.appBar);
        if (parts.tabBar)
            stripLayout->addWidget(parts.tabBar);
        column->addWidget(m_appBarStrip);
    }
    if (parts.body)
        column->addWidget(parts.body, 1);
    if (m_floatingActionButton) {
        // The button is reparented but never added to the layout, so it floats and
        // _placeFloatingActionButton must set its geometry by hand.
        m_floatingActionButton->setParent(this);
        // A column of buttons may grow or shrink as its parts show and hide.
        m_floatingActionButton->installEventFilter(this);
    }
    _applyForm();
}

bool AdaptiveScaffold::isInsideShell() const
{
    // Walks every ancestor, not just the direct parent, so a scaffold nested deeper inside the
    // shell still counts as inside it.
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<const DesktopNavigationWrapper *>(w))
            return true;
    }
    return false;
}

bool AdaptiveScaffold::event(QEvent *event)
{
    // The ancestor chain can differ from the one at construction. Reparenting this widget or
    // showing it rechecks the chain and restyles the strip.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        _applyForm();
    return QWidget::event(event);
}

bool AdaptiveScaffold::eventFilter(QObject *watched, QEvent *event)
{
    // A layout request means the button's contents changed, so its new sizeHint is applied at
    // once.
    if (watched == m_floatingActionButton && event->type() == QEvent::LayoutRequest)
        _placeFloatingActionButton();
    return QWidget::eventFilter(watched, event);
}

void AdaptiveScaffold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _placeFloatingActionButton();
}

void AdaptiveScaffold::_applyForm()
{
    m_insideShell = isInsideShell();
    if (m_appBarStrip) {
        if (m_insideShell) {
            m_appBarStrip->setStyleSheet(QStringLiteral("#appBarStrip { background: white; }"));
            // A new effect on each pass is acceptable because setGraphicsEffect deletes the one it
            // replaces.
            auto *shadow = new QGraphicsDropShadowEffect(m_appBarStrip);
            // An alpha of 13 out of 255 gives a shadow of about 5 percent opacity.
            shadow->setColor(QColor(0, 0, 0, 13));
            shadow->setOffset(0, 2);
            shadow->setBlurRadius(4);
            m_appBarStrip->setGraphicsEffect(shadow);
            // Raised above the body, which follows it in the layout, so the shadow falling below
            // the strip is not painted over.
            m_appBarStrip->raise();
        } else {
            m_appBarStrip->setStyleSheet({});
            m_appBarStrip->setGraphicsEffect(nullptr);
        }
    }
    _placeFloatingActionButton();
}

void AdaptiveScaffold::_placeFloatingActionButton()
{
    if (!m_floatingActionButton)
        return;
    const QSize size = m_floatingActionButton->sizeHint();
    // Keeps a 16-pixel margin from the right and bottom edges. For example, a 56 by 56 button in
    // an 800 by 600 scaffold lands at (728, 528).
    m_floatingActionButton->setGeometry(width() - size.width() - 16, height() - size.height() - 16, size.width(),
                                        size.height());
    // Raised so that siblings such as the body do not paint over it.
    m_floatingActionButton->raise();
}
