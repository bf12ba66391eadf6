#include "app/AppStartup.h"

#include "app/ErrorApp.h"
#include "app/FirstFrameProbe.h"
#include "app/TesokaApplication.h"
#include "core/database/DatabaseHelper.h"
#include "core/services/ApiConfig.h"
#include "core/services/ContactLinks.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/PlatformSecureStorageImpl.h"
#include "core/services/SupportPhones.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppResources.h"
#include "core/utils/ErrorLoggingService.h"
#include "routes/AppRoutes.h"
#include "routes/StartLocation.h"

#include <QGuiApplication>
#include <QScreen>

#include <sqlite3.h>

#include <cstdio>

namespace AppStartup {

void _setupErrorHandlers()
{
    // The framework and platform hooks live in TesokaApplication (notify and
    // execGuarded); the page-build hook in the route table.
}

void prepareDatabaseEngine()
{
    const int result = sqlite3_initialize();
    if (result != SQLITE_OK)
        ErrorLoggingService::instance().logError(QString::fromUtf8(sqlite3_errstr(result)), std::nullopt,
                                                 QStringLiteral("SQLite Init"));
}

void prepareWindow(QWidget &window)
{
    try {
        window.resize(1280, 720);
        window.setMinimumSize(1024, 600);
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

std::unique_ptr<QWidget> createRootView(ProviderContainer &container, TesokaApp::StorageFactory storageFactory)
{
    try {
        DatabaseHelper::instance().database();
    } catch (...) {
        const QString failure = exceptionText(std::current_exception());
        ErrorLoggingService::instance().logError(failure, std::nullopt, QStringLiteral("Database Init"));
        return std::make_unique<detail::ErrorApp>(QStringLiteral("Database initialization failed: ") + failure);
    }
    try {
        OfflineQueueService::instance().initialize();
    } catch (...) {
        ErrorLoggingService::instance().logError(exceptionText(std::current_exception()), std::nullopt,
                                                 QStringLiteral("OfflineQueue Init"));
    }
    return std::make_unique<TesokaApp>(container, std::move(storageFactory));
}

int main(int argc, char *argv[])
{
    TesokaApplication app(argc, argv);
    PlatformSecureStorageImpl::preloadBackend();
    QCoreApplication::setOrganizationName(QStringLiteral("Tesoka"));
    QCoreApplication::setApplicationName(QStringLiteral("Tesoka POS"));
    _setupErrorHandlers();
    AppResources::init();
    AppTheme::apply(app);
    SupportPhones::configure(QCoreApplication::arguments());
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
        container.read(startLocationProvider).set(StartLocation::fromArguments(QCoreApplication::arguments()));
        window = createRootView(container);
        std::unique_ptr<FirstFrameProbe> probe;
        if (FirstFrameProbe::requested())
            probe = std::make_unique<FirstFrameProbe>(container.read(routerProvider));
        prepareWindow(*window);
        const int code = app.execGuarded();
        // The root view, then the holders (the router's pages among them),
        // while the application object still exists.
        window.reset();
        container.reset();
        return code;
    }
}

} // namespace AppStartup
