#pragma once

#include <QObject>

class QWidget;

// Lets a control that the mouse wheel changes (a drop-down) take the wheel
// only while it has keyboard focus; otherwise the wheel passes on to the
// page around it, which scrolls. The control then gains focus only by a
// click or Tab, never by the wheel.
class WheelGuard : public QObject
{
    Q_OBJECT
public:
    // Guards the control for its lifetime.
    static void install(QWidget *control);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
