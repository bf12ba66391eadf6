/*
 * Reads what a screen under test left behind: the current snack bar's text and colour, the GET
 * queries the backend double recorded, and the dialogs still open. It also tears a screen down in
 * a fixed order: the window goes first, then the held requests are answered.
 */
#include "support/ScreenFixture.h"


#include <QTest>

QString ScreenFixture::snackText() const
{
    SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
    return bar ? bar->text() : QString();
}

QColor ScreenFixture::snackColor() const
{
    SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
    return bar ? bar->background() : QColor();
}

QStringList ScreenFixture::queriesOf(const QString &path) const
{
    QStringList queries;
    for (const auto &request : fx.backend.requests(QStringLiteral("GET"), path)) {
        QStringList items;
        // Pairs are joined in the order the request recorded them, so a GET with no query adds an
        // empty string rather than being skipped.
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        queries << items.join(QLatin1Char('&'));
    }
    return queries;
}

void ScreenFixture::closeDialogs()
{
    for (ModalOverlay *overlay : window ? ModalOverlay::openOverlays(window.get()) : QList<ModalOverlay *>{})
        overlay->done(ModalOverlay::noAnswer);
}

void ScreenFixture::settle(const char *warning, const std::function<bool()> &idle)
{
    // The window is dropped before the held requests are released, so the screen, a child of the
    // window, is gone before its replies arrive.
    window.reset();
    fx.backend.releaseHeldRequests();
    if (!QTest::qWaitFor(idle, 10000))
        qWarning("%s", warning);
}
