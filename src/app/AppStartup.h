#pragma once

#include "app/TesokaApp.h"

#include <QWidget>

#include <chrono>
#include <memory>

class AppRouter;
class ProviderContainer;

// The steps of start-up after the toolkit is up.
namespace AppStartup {

// Records what reaches the toolkit's hooks (see TesokaApplication and the
// route table's page guard); makes Qt's own warnings of failed slots visible.
void _setupErrorHandlers();

// Prepares the SQLite engine; a failure is recorded and start-up goes on.
void prepareDatabaseEngine();

// Size, minimum size and centring of the window, then shows and focuses it.
// A failure is recorded under "Window Manager Init".
void prepareWindow(QWidget &window);

// Shows the window (as prepareWindow) once the start-up check has moved the
// router on from the splash, or after `splashDelay` when the check takes
// longer: a quick check opens on its answer instead of flashing the splash.
void showWhenRouted(QWidget &window, AppRouter &router, std::chrono::milliseconds splashDelay);

// Opens the start-up database and the queue and builds the root view; when
// the database cannot be opened, the start-failure view instead. The window
// is not shown.
std::unique_ptr<QWidget> createRootView(ProviderContainer &container, TesokaApp::StorageFactory storageFactory = {});

// The whole start-up and run; the process's exit code.
int main(int argc, char *argv[]);

} // namespace AppStartup
