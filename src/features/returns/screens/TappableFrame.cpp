/*
 * Turns a left-button press and release inside the frame into one call of the stored action; the
 * press sets a flag that the release checks and then clears.
 */
#include "features/returns/screens/TappableFrame.h"

#include <QMouseEvent>

namespace returns_detail {

TappableFrame::TappableFrame(std::function<void()> onTap, QWidget *parent) : QFrame(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Lets a style sheet paint this subclass's background.
    setAttribute(Qt::WA_StyledBackground);
}

void TappableFrame::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TappableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (tapped && m_onTap)
        m_onTap();
}

} // namespace returns_detail
