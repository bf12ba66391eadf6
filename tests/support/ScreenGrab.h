#pragma once

#include <QDir>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QApplication;
class QWidget;

struct ScreenGrabOptions
{
    QSize size{1280, 720};
    int settleMs = 300;                 // animations and late layouts
    std::function<void()> prepare = {}; // runs once the screen is ready
};

// Saves the app's screens as PNGs for the docs (the grab tools): each screen
// alone in one of the app's own windows, once it has loaded and settled.
class ScreenGrab
{
public:
    using Options = ScreenGrabOptions;

    // The output folder named on the command line (else prints the usage),
    // with the resources and the theme loaded.
    static std::optional<QDir> start(QApplication &app, int argc, char **argv);

    // Shows the screen (taking it) in a themed window of the given size.
    static std::unique_ptr<QWidget> show(QWidget *screen, QSize size = {1280, 720});
    // Waits up to 10 s for ready, prepares, lets it settle and writes the
    // window to path; false, with the reason printed, when it cannot.
    static bool save(QWidget *window, const QString &path, const std::function<bool()> &ready,
                     const Options &options = {});
    static bool grab(QWidget *screen, const QString &path, const std::function<bool()> &ready,
                     const Options &options = {});
};
