#pragma once

#include "core/utils/AppDurations.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "support/SignedInBackend.h"

#include <QColor>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// A signed-in backend double with the app's providers pointed at it, and a
// 1280 x 720 window for the screen under test. Durations are restored when
// it goes. A feature's fixture derives from it and settles its own
// providers in its destructor.
class ScreenFixture
{
public:
    ScreenFixture() = default;
    ScreenFixture(const ScreenFixture &) = delete;
    ScreenFixture &operator=(const ScreenFixture &) = delete;

    // A screen, built from args and the container, shown in a 1280 x 720 window.
    template<class Screen, class... Args>
    Screen *show(Args &&...args)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(std::forward<Args>(args)..., fx.container, window.get());
        layout->addWidget(screen);
        window->resize(1280, 720);
        window->show();
        return screen;
    }

    // The dialog open over the window, if any.
    template<class Dialog>
    Dialog *openDialog() const
    {
        const auto overlays = window ? ModalOverlay::openOverlays(window.get()) : QList<ModalOverlay *>{};
        return overlays.isEmpty() ? nullptr : qobject_cast<Dialog *>(overlays.last());
    }

    QString snackText() const;
    QColor snackColor() const;

    // Each GET query to path as "key=value&...".
    QStringList queriesOf(const QString &path) const;

    ScopedDurations durations;
    SignedInBackend fx;
    std::unique_ptr<QWidget> window;

protected:
    ~ScreenFixture() = default;

    // Answers the dialogs open over the window with no answer.
    void closeDialogs();
    // Closes the window, answers the held requests and waits for idle, so
    // running requests settle before the client goes; warns when they don't.
    void settle(const char *warning, const std::function<bool()> &idle);
};
