/*
 * Measures start-up for an outside harness. A filter installed on the whole application watches
 * paint events until a widget of a settled DesktopLoginScreen on the router's current page paints.
 * On the next pass of the event loop, it prints the resident memory and ends the loop with code 0.
 */
#include "app/FirstFrameProbe.h"

#include "core/routing/AppRouter.h"
#include "features/auth/screens/DesktopLoginScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>

#include <cstdio>

namespace {

QByteArray residentKiB()
{
    // Reads Linux's process status. For a line "VmRSS:    51234 kB" the result is "51234". It is
    // "0" when the file cannot be opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return "0";
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first();
    }
    return "0";
}

} // namespace

bool FirstFrameProbe::requested()
{
    return !qEnvironmentVariableIsEmpty(environmentVariable);
}

FirstFrameProbe::FirstFrameProbe(AppRouter &router, QObject *parent) : QObject(parent), m_router(router)
{
    QCoreApplication::instance()->installEventFilter(this);
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event)
{
    // After the first report every event passes untouched. The filter never consumes an event.
    if (m_seen || event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    const QWidget *page = m_router.currentPage();
    // The sign-in screen may sit inside the current page or be the page itself.
    const auto *screen = page ? page->findChild<DesktopLoginScreen *>() : nullptr;
    if (!screen)
        screen = qobject_cast<const DesktopLoginScreen *>(page);
    const auto *widget = static_cast<QWidget *>(watched);
    // A screen that is not yet settled does not count, so a paint of a half-loaded form is not
    // reported.
    if (!screen || !screen->isSettled() || !(widget == screen || screen->isAncestorOf(widget)))
        return false;
    m_seen = true;
    // Queued: the line goes out once this paint has been drawn.
    QMetaObject::invokeMethod(this, &FirstFrameProbe::_report, Qt::QueuedConnection);
    return false;
}

void FirstFrameProbe::_report()
{
    std::printf("sign-in form painted, %s KiB resident\n", residentKiB().constData());
    std::fflush(stdout);
    QCoreApplication::exit(0);
}
