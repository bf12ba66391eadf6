// Times start-up to the sign-in screen shown, and the memory then, against a
// bare Qt Widgets window's first paint and memory measured in the same run.
// Runs in process on the offscreen platform.
//
//   ./build/bench/bench_startup
//
// Both figures include constructing the application object (timed once, up
// front). Memory is the resident set when the screen has painted; the app's
// figure includes the bare window's, which is measured first. The start-up
// database and its queue table are created before the clock starts, as on
// every start but the first.

#include "app/AppStartup.h"
#include "core/database/DatabaseHelper.h"
#include "core/routing/AppRouter.h"
#include "core/services/OfflineQueueService.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "routes/AppRoutes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Sets a flag on the first paint of the target or any widget inside it
// (an opaque child may cover the target, which then gets no paint of its own).
class FirstPaint : public QObject
{
public:
    QPointer<QWidget> target;
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !target || !watched->isWidgetType())
            return false;
        auto *widget = static_cast<QWidget *>(watched);
        if (widget == target || target->isAncestorOf(widget))
            painted = true;
        return false;
    }
};

bool waitFor(const std::function<bool()> &condition, int timeoutMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QElapsedTimer timer;
    timer.start();
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("TesokaBench"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesoka POS bench"));
    QStandardPaths::setTestModeEnabled(true);
    const double applicationMs = double(timer.nsecsElapsed()) / 1e6;

    // Floor: a bare window's first paint.
    timer.start();
    double floorMs = 0;
    double floorMiB = 0;
    {
        QWidget bare;
        FirstPaint paint;
        paint.target = &bare;
        app.installEventFilter(&paint);
        bare.resize(1280, 720);
        bare.show();
        if (!waitFor([&] { return paint.painted; })) {
            std::fprintf(stderr, "the bare window never painted\n");
            return 1;
        }
        floorMs = applicationMs + double(timer.nsecsElapsed()) / 1e6;
        floorMiB = residentMiB();
    }

    // The app: theme, start-up database and queue, root view, router, until
    // the sign-in screen has painted.
    // An ordinary start: the start-up database exists already.
    QTemporaryDir storage;
    DatabaseHelper::setStorageDirectory(storage.path());
    DatabaseHelper::instance().database();
    OfflineQueueService::instance().initialize();
    DatabaseHelper::instance().closeDatabase();
    timer.start();
    AppResources::init();
    AppTheme::apply(app);
    AppStartup::prepareDatabaseEngine();
    ProviderContainer container;
    std::unique_ptr<QWidget> root = AppStartup::createRootView(container);
    FirstPaint paint;
    app.installEventFilter(&paint);
    AppRouter &router = container.read(routerProvider);
    AppStartup::prepareWindow(*root);
    const bool shown = waitFor([&] {
        if (router.location() != QLatin1String("/login") || !router.currentPage())
            return false;
        paint.target = router.currentPage();
        return paint.painted;
    });
    if (!shown) {
        std::fprintf(stderr, "the sign-in screen was never shown (at %s)\n", qPrintable(router.location()));
        return 1;
    }
    const double appMs = applicationMs + double(timer.nsecsElapsed()) / 1e6;
    const double appMiB = residentMiB();

    std::printf("application object:        %8.1f ms\n", applicationMs);
    std::printf("bare window first paint:   %8.1f ms  %6.1f MiB\n", floorMs, floorMiB);
    std::printf("sign-in screen shown:      %8.1f ms  %6.1f MiB\n", appMs, appMiB);
    std::printf("time ratio:   %5.2fx (budget 5x)\n", appMs / floorMs);
    std::printf("memory ratio: %5.2fx (budget 3x)\n", appMiB / floorMiB);
    root.reset();
    return 0;
}
