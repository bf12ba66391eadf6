/*
 * Keeps a stack of pages in step with a tab bar and turns pages on sideways swipes. The two
 * currentChanged connections copy the index in each direction. An application-wide event filter
 * sees mouse and wheel events before the widgets inside the pages do, and it acts only on events
 * aimed at this view or its descendants. A left press records a global start point and the
 * matching release measures the drag. Horizontal wheel deltas add up in m_wheelX until they cover
 * swipeDistance.
 */
#include "core/widgets/SwipeTabView.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabBar>
#include <QWheelEvent>

#include <cstdlib>

SwipeTabView::SwipeTabView(QTabBar *tabBar, QWidget *parent) : QStackedWidget(parent), m_tabBar(tabBar)
{
    // Indices the stack does not have are ignored, such as -1 from a tab bar with no tabs or a tab
    // beyond the last page.
    connect(m_tabBar, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0 && index < count())
            setCurrentIndex(index);
    });
    connect(this, &QStackedWidget::currentChanged, m_tabBar, &QTabBar::setCurrentIndex);
    // Rows and cards inside the pages take the mouse first, so the swipe is
    // read on its way to them.
    qApp->installEventFilter(this);
}

// True only while the view is visible and the target is the view itself or a widget inside it;
// objects that are not widgets never match.
bool SwipeTabView::_isMine(QObject *object) const
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget && (widget == this || isAncestorOf(widget)) && isVisible();
}

// Moves by step pages and stops at either end instead of wrapping: from page 0 a step of -1 does
// nothing.
void SwipeTabView::_turn(int step)
{
    const int next = currentIndex() + step;
    if (next >= 0 && next < count())
        setCurrentIndex(next);
}

bool SwipeTabView::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The start is kept in global coordinates, so the release can be measured even when it
        // lands on a different child widget.
        if (_isMine(watched) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressAt = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        }
        break;
    case QEvent::MouseButtonRelease:
        // m_pressed is cleared on every release that follows a press here, whether or not the drag
        // counts as a swipe.
        if (m_pressed && _isMine(watched)) {
            m_pressed = false;
            const QPoint moved = static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_pressAt;
            // A swipe needs at least swipeDistance sideways and more than twice the vertical
            // movement: 100 right and 40 down turns back a page, while 100 right and 60 down does
            // not.
            if (std::abs(moved.x()) >= swipeDistance && std::abs(moved.x()) > 2 * std::abs(moved.y())) {
                // A leftward drag (negative x) shows the next page. The release is consumed, so
                // the widget under the pointer does not take it as a click.
                _turn(moved.x() < 0 ? 1 : -1);
                return true;
            }
        }
        break;
    case QEvent::Wheel:
        if (_isMine(watched)) {
            const auto *wheel = static_cast<QWheelEvent *>(event);
            // Touchpads report pixelDelta. A plain wheel reports only angleDelta, which is halved
            // here, so a notch of 120 counts as 60.
            const QPoint delta = wheel->pixelDelta().isNull() ? wheel->angleDelta() / 2 : wheel->pixelDelta();
            // Only mostly-horizontal scrolling is taken and consumed; vertical scrolling passes on
            // to the page.
            if (delta.x() != 0 && std::abs(delta.x()) > std::abs(delta.y())) {
                m_wheelX += delta.x();
                // Opposite directions cancel in the sum. With 60-pixel notches, the second notch
                // in the same direction reaches 120 ≥ 80, turns the page and resets the sum.
                if (std::abs(m_wheelX) >= swipeDistance) {
                    _turn(m_wheelX < 0 ? 1 : -1);
                    m_wheelX = 0;
                }
                return true;
            }
        }
        break;
    default:
        break;
    }
    return QStackedWidget::eventFilter(watched, event);
}
