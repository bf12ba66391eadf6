// One replay pass of 1,000 queued writes against the in-process backend
// double, with the pause between requests set to 0: requests per second and
// CPU time per request show the replay's own cost next to the network's.
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/AppDurations.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/SignedInBackend.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <ctime>
#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int requests = 1000;
    QTemporaryDir dir;
    DatabaseHelper::setStorageDirectory(dir.path());
    AppDurations::current().replayPause = std::chrono::milliseconds(0);

    ScopedFakeConnectivity offline({"none"}); // only the measured pass may run
    SignedInBackend net;
    net.backend.addCollection("/things/");
    DatabaseHelper::instance().initializeForShop(net.shopId());
    OfflineQueueService::instance().initialize();
    for (int i = 0; i < requests; ++i)
        OfflineQueueService::instance().enqueue("POST", "/things/", Json{{"n", i}}, Json::object(), 1, 3);

    auto &sync = OfflineSyncService::instance();
    sync.initialize(net.client(), net.secureStorage());
    sync.dispose();

    QElapsedTimer wall;
    const std::clock_t cpuStart = std::clock();
    wall.start();
    testing::await(sync.syncOfflineQueue(), 600000);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const int sent = net.backend.requestCount("POST", "/things/");

    std::printf("replay pass: %d requests in %.3f s: %.0f requests/s\n", sent, seconds, sent / seconds);
    std::printf("CPU per request (client and in-process double together): %.1f us\n", cpuSeconds * 1e6 / sent);
    std::printf("left queued: %zu\n", OfflineQueueService::instance().getPendingRequests().size());
    return sent == requests ? 0 : 1;
}
