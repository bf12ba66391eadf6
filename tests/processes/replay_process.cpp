// Stands in for the app in the crash test: opens a shop's store, signs in
// with the given token and shop (kept in memory only, as without a keychain)
// and runs one replay pass of the offline queue.
#include "core/database/DatabaseHelper.h"
#include "core/models/ShopModel.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/services/SecureStorageService.h"
#include "core/utils/AppDurations.h"
#include "support/FakeStorage.h"

#include <QCoroTimer>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

// Parses the options, points the database, offline queue, API base address and replay pause at
// them, then seeds an in-memory credential store with the token and a shop record that holds only
// the id. A zero-delay timer starts a coroutine once the event loop runs. The coroutine
// initializes the sync service and disposes it, waits while a sync is still in flight, runs one
// queue sync, and ends the loop with exit code 0, or 2 if anything throws.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOptions({{"store", "store folder", "dir"}, {"api-url", "base address", "url"},
                       {"shop", "shop id", "id"}, {"token", "access token", "token"},
                       {"pause", "pause after each replay in ms", "ms", "0"}});
    parser.process(app);

    DatabaseHelper::setStorageDirectory(parser.value("store"));
    DatabaseHelper::instance().initializeForShop(parser.value("shop"));
    OfflineQueueService::instance().initialize();
    ApiConfig::setBaseUrl(QUrl(parser.value("api-url")));
    // An omitted --pause defaults to "0", so replays run back to back; a non-numeric value also
    // gives 0, because toInt returns 0 on failure.
    AppDurations::current().replayPause = std::chrono::milliseconds(parser.value("pause").toInt());

    auto storage = std::make_shared<FakeStorage>();
    storage->entries.insert("access_token", parser.value("token"));
    ShopModel shop;
    shop.id = parser.value("shop");
    storage->entries.insert("shop_data", QString::fromUtf8(json::dump(shop.toJson())));
    ProviderContainer container;
    // The override is registered before anything is read from the container, so the credential
    // service handed to the sync is built on the fake store.
    container.overrideWith(secureStorageServiceProvider,
                           [storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(storage); });
    ApiClient &client = container.read(apiClientProvider);

    int exitCode = 0;
    QTimer::singleShot(0, [&] {
        [](ApiClient &client, SecureStorageService &secure, int &exitCode) -> QCoro::Task<> {
            auto &sync = OfflineSyncService::instance();
            sync.initialize(client, secure);
            sync.dispose();
            try {
                // Polls every 10 ms until no sync is in flight, so the single pass below does not
                // overlap one already running.
                while (sync.isSyncing())
                    co_await QCoro::sleepFor(std::chrono::milliseconds(10));
                co_await sync.syncOfflineQueue();
            } catch (...) {
                // Any exception from the wait or the pass shows up only as exit code 2.
                exitCode = 2;
            }
            QCoreApplication::exit(exitCode);
        }(client, container.read(secureStorageServiceProvider), exitCode);
    });
    return app.exec();
}
