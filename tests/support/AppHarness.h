#pragma once

#include "core/services/ApiConfig.h"
#include "core/services/LocationPlatform.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "features/auth/providers/AuthProviders.h"
#include "support/BackendDouble.h"
#include "support/FakeConnectivity.h"
#include "support/FakeLocationPlatform.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"

#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

// A backend double listening with the app's base address on it, fake
// connectivity, location and credential store, the clock on 15 March 2026 at
// 14:00, and the app's providers in a container. The feature's harness
// installs its routes, then calls waitForStartUp(); it restores the base
// address and the location platform when it goes.
class AppHarness
{
public:
    static inline const QString password = QStringLiteral("open-sesame1");

    AppHarness(const AppHarness &) = delete;
    AppHarness &operator=(const AppHarness &) = delete;

    AuthNotifier &auth() { return container.read(authProvider); }

    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    std::shared_ptr<FakeLocationPlatform> location = std::make_shared<FakeLocationPlatform>();
    BackendDouble backend;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container;
    std::unique_ptr<QWidget> window;

protected:
    AppHarness() : store(QDateTime(QDate(2026, 3, 15), QTime(14, 0))), m_savedBaseUrl(ApiConfig::baseUrl())
    {
        if (!backend.start())
            qFatal("the backend double could not listen");
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        LocationPlatform::setInstance(location);
    }

    ~AppHarness()
    {
        LocationPlatform::setInstance(nullptr);
        ApiConfig::setBaseUrl(m_savedBaseUrl);
    }

    // Points the credential store at the fake and waits until the start-up
    // check finds nobody signed in.
    void waitForStartUp()
    {
        container.overrideWith(secureStorageServiceProvider,
                               [s = storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(s); });
        AuthNotifier &holder = auth();
        if (!QTest::qWaitFor([&] { return holder.state() == AuthState::unauthenticated(); }))
            qFatal("the start-up check did not end");
    }

    // Closes the window, answers the held requests and waits a while for idle.
    void settle(const std::function<bool()> &idle)
    {
        window.reset();
        backend.releaseHeldRequests();
        (void)QTest::qWaitFor(idle);
    }

private:
    QUrl m_savedBaseUrl;
};
