#pragma once

#include <QApplication>

// The application object. An exception that escapes an event handler is
// recorded as a framework error and reported on the console instead of
// ending the process.
class TesokaApplication : public QApplication
{
    Q_OBJECT
public:
    TesokaApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Runs the event loop; a failure that escapes it is recorded as a
    // "Platform dispatcher error" and the loop goes on.
    int execGuarded();
};
