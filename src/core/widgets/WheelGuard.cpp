#include "core/widgets/WheelGuard.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

void WheelGuard::install(QWidget *control)
{
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(new WheelGuard(control));
}

bool WheelGuard::eventFilter(QObject *watched, QEvent *event)
{
    auto *control = static_cast<QWidget *>(watched);
    if (event->type() != QEvent::Wheel || control->hasFocus())
        return false;
    // Handed up the parents until one takes it (the page's scroll area), as
    // if the control were not there.
    const auto *wheel = static_cast<QWheelEvent *>(event);
    QPointF position = wheel->position();
    for (QWidget *widget = control; !widget->isWindow() && widget->parentWidget();) {
        position = widget->mapToParent(position);
        widget = widget->parentWidget();
        QWheelEvent passed(position, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(),
                           wheel->buttons(), wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                           wheel->pointingDevice());
        passed.ignore();
        QCoreApplication::sendEvent(widget, &passed);
        if (passed.isAccepted())
            break;
    }
    event->accept(); // handled here: Qt does not pass it up a second time
    return true;
}
