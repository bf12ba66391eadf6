/*
 * Drives the grab tools. start checks the single argument, loads the resources and theme, and
 * returns the output folder. show places a screen alone in a themed window with no margins. save
 * waits for the screen, runs the prepare hook, waits out the settle time and writes the window's
 * pixels. grab does show and save in one call.
 */
#include "ScreenGrab.h"

#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

std::optional<QDir> ScreenGrab::start(QApplication &app, int argc, char **argv)
{
    // Exactly two arguments are accepted: the program name and the folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return std::nullopt;
    }
    AppResources::init();
    AppTheme::apply(app);
    return QDir(QString::fromLocal8Bit(argv[1]));
}

std::unique_ptr<QWidget> ScreenGrab::show(QWidget *screen, QSize size)
{
    auto window = std::make_unique<QWidget>();
    AppTheme::applyTo(*window);
    auto *layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window->resize(size);
    window->show();
    return window;
}

bool ScreenGrab::save(QWidget *window, const QString &path, const std::function<bool()> &ready,
                      const Options &options)
{
    if (!QTest::qWaitFor(ready, 10000)) {
        std::fprintf(stderr, "%s: the screen did not load\n", qPrintable(path));
        return false;
    }
    if (options.prepare)
        options.prepare();
    // The settle wait comes after prepare, so whatever prepare changes is drawn before the grab.
    QTest::qWait(options.settleMs);
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
        return false;
    }
    std::printf("saved %s\n", qPrintable(path));
    return true;
}

bool ScreenGrab::grab(QWidget *screen, const QString &path, const std::function<bool()> &ready,
                      const Options &options)
{
    // The window dies when grab returns. Because the layout reparented the screen into it, the
    // screen is deleted with it.
    const auto window = show(screen, options.size);
    return save(window.get(), path, ready, options);
}
