/*
 * Runs the program from process start to exit: pins the zone file, builds the guarded application
 * object, preloads the storage back end and fonts, sets the names, reads the command-line settings
 * and prepares SQLite before any view exists. main then stores the start location, builds the root
 * view through createRootView, applies the theme and shows the window. When a router exists, the
 * window is shown through showWhenRouted; otherwise it is shown at once. Once the event loop
 * returns, the window is destroyed first and the provider container second, both while the
 * application object still exists.
 */
#include "app/AppStartup.h"

#include "app/ErrorApp.h"
#include "app/FirstFrameProbe.h"
#include "app/TesokaApplication.h"
#include "core/database/DatabaseHelper.h"
#include "core/routing/AppRouter.h"
#include "core/services/ApiConfig.h"
#include "core/services/ContactLinks.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/PlatformSecureStorageImpl.h"
#include "core/services/SupportPhones.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/theme/AppTypography.h"
#include "core/utils/AppDurations.h"
#include "core/utils/AppResources.h"
#include "core/utils/Clock.h"
#include "core/utils/ErrorLoggingService.h"
#include "routes/AppRoutes.h"
#include "routes/StartLocation.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>

namespace AppStartup {

// Has no body. main still calls it at its place in the start-up order.
void _setupErrorHandlers()
{
    // The framework and platform hooks live in TesokaApplication (notify and
    // execGuarded); the page-build hook in the route table.
}

void prepareDatabaseEngine()
{
    // Runs SQLite's one-time library setup before any connection is opened. A non-OK code is
    // logged with SQLite's own text for that code, and start-up goes on.
    const int result = sqlite3_initialize();
    if (result != SQLITE_OK)
        ErrorLoggingService::instance().logError(QString::fromUtf8(sqlite3_errstr(result)), std::nullopt,
                                                 QStringLiteral("SQLite Init"));
}

void prepareWindow(QWidget &window)
{
    try {
        // Example: on a screen whose available area is 1920x1040 at the origin, the centre is
        // (959,519), so the 1280x720 frame's top-left lands at (320,160).
        window.resize(1280, 720);
        window.setMinimumSize(1024, 600);
        // A window not yet placed on a screen falls back to the primary screen. If neither exists,
        // the window keeps its position and is still shown.
        if (const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen()) {
            QRect frame(QPoint(), window.size());
            frame.moveCenter(screen->availableGeometry().center());
            window.move(frame.topLeft());
        }
        window.show();
        window.raise();
        window.activateWindow();
    } catch (...) {
        ErrorLoggingService::instance().logError(exceptionText(std::current_exception()), std::nullopt,
                                                 QStringLiteral("Window Manager Init"));
    }
}

void showWhenRouted(QWidget &window, AppRouter &router, std::chrono::milliseconds splashDelay)
{
    const QString splash = QStringLiteral("/");
    // When the start location is not the splash, or the check has already moved the router on,
    // there is nothing to wait for.
    if (router.location() != splash) {
        prepareWindow(window);
        return;
    }
    // Whichever comes first shows the window; deleting the gate drops the other.
    QPointer<QObject> gate = new QObject(&window);
    // open captures the window by reference. It runs only through the gate, and the gate dies with
    // the window.
    const auto open = [&window, gate] {
        if (!gate)
            return;
        delete gate.data();
        prepareWindow(window);
    };
    // Changes that leave the router on "/" are ignored. Only a move away from the splash opens the
    // window early.
    QObject::connect(&router, &AppRouter::changed, gate, [&router, splash, open] {
        if (router.location() != splash)
            open();
    });
    // If the router moved first, the gate is gone and this timer never fires.
    QTimer::singleShot(splashDelay, gate, open);
}

std::unique_ptr<QWidget> createRootView(ProviderContainer &container, TesokaApp::StorageFactory storageFactory)
{
    try {
        // Calling database() opens the start-up file and brings its schema up to date. It throws
        // when either step fails.
        DatabaseHelper::instance().database();
    } catch (...) {
        const QString failure = exceptionText(std::current_exception());
        ErrorLoggingService::instance().logError(failure, std::nullopt, QStringLiteral("Database Init"));
        // The error view replaces the whole app, so the router and the other holders are never
        // read on this path.
        return std::make_unique<detail::ErrorApp>(QStringLiteral("Database initialization failed: ") + failure);
    }
    try {
        // A queue that fails to start is only logged. The app is still built.
        OfflineQueueService::instance().initialize();
    } catch (...) {
        ErrorLoggingService::instance().logError(exceptionText(std::current_exception()), std::nullopt,
                                                 QStringLiteral("OfflineQueue Init"));
    }
    return std::make_unique<TesokaApp>(container, std::move(storageFactory));
}

int main(int argc, char *argv[])
{
    // Runs before the application object is built.
    SystemClock::pinZoneFile();
    TesokaApplication app(argc, argv);
    PlatformSecureStorageImpl::preloadBackend();
    AppTypography::preloadFonts();
    QCoreApplication::setOrganizationName(QStringLiteral("Tesoka"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesoka POS"));
    _setupErrorHandlers();
    AppResources::init();
    SupportPhones::configure(QCoreApplication::arguments());
    // A bad API setting ends the process with exit code 2 before any database or window is made.
    // The problem text goes to stderr.
    if (const auto problem = ApiConfig::configure(QCoreApplication::arguments())) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }
    // A bad chat link base leaves the default in place: chat links still work.
    if (const auto problem = ContactLinks::configure(QCoreApplication::arguments()))
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
    prepareDatabaseEngine();
    std::unique_ptr<QWidget> window;
    {
        ProviderContainer &container = ProviderContainer::app();
        // The start location is set before createRootView, where the root view first reads the
        // router.
        container.read(startLocationProvider).set(StartLocation::fromArguments(QCoreApplication::arguments()));
        window = createRootView(container);
        // After the root view: its store and routes need no fonts, which load meanwhile.
        AppTheme::apply(app);
        // The probe is declared in this scope so it lives through the whole event loop.
        std::unique_ptr<FirstFrameProbe> probe;
        if (FirstFrameProbe::requested())
            probe = std::make_unique<FirstFrameProbe>(container.read(routerProvider));
        // The router exists once TesokaApp's constructor has read it. After the error view it
        // exists only if the probe read it, so the error window is normally shown at once.
        if (container.exists(routerProvider))
            showWhenRouted(*window, container.read(routerProvider), AppDurations::current().splashDelay);
        else
            prepareWindow(*window);
        // execGuarded re-enters the loop after an escaped exception. It returns only when the loop
        // ends normally.
        const int code = app.execGuarded();
        // The root view, then the holders (the router's pages among them),
        // while the application object still exists.
        window.reset();
        container.reset();
        return code;
    }
}

} // namespace AppStartup
