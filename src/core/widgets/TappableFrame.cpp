/*
 * Makes a frame act as one click target: a left release inside its rectangle emits tapped, and the
 * second constructor connects a callback to that signal.
 */
#include "core/widgets/TappableFrame.h"

#include <QMouseEvent>

TappableFrame::TappableFrame(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_StyledBackground);
}

TappableFrame::TappableFrame(std::function<void()> onTap, QWidget *parent) : TappableFrame(parent)
{
    connect(this, &TappableFrame::tapped, this, std::move(onTap));
}

void TappableFrame::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
    QFrame::mouseReleaseEvent(event);
}
