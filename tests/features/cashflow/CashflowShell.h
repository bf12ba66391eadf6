/*
 * Builds the whole app, with its router and shell signed in as an admin, for cash-book screen
 * tests. It starts the backend double, installs the cash-book routes, and points both the global
 * ApiConfig and the container's API client at the double. Teardown restores the default base URL
 * and waits up to ten seconds for any cash-book holder that is still loading, so a test does not
 * end with a request in flight.
 */
#pragma once

#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "features/shared/providers/CashflowProviders.h"
#include "support/BackendDouble.h"
#include "support/CashflowRoutes.h"

// The app's router and shell, signed in as an admin, over a backend double
// serving the cash book (no token checks).
class CashflowShell
{
public:
    CashflowShell()
    {
        // Without a running double no request can be answered, so the test run stops at once.
        if (!backend.start())
            qFatal("the backend double did not start");
        backend.setAuthRequired(false);
        // The store of entries is kept so tests can seed or inspect what the double serves.
        entries = &installCashflowRoutes(backend);
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
    }
    ~CashflowShell()
    {
        ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
        ProviderContainer &c = harness.container;
        // Checks only holders that already exist, so that waiting for idle never builds a holder
        // and starts a new load.
        const auto idle = [&c] {
            if (c.exists(cashflowNotifierProvider) && c.read(cashflowNotifierProvider).state().isLoading())
                return false;
            return !(c.exists(cashflowCategoryNotifierProvider)
                     && c.read(cashflowCategoryNotifierProvider).state().isLoading());
        };
        // After ten seconds the wait gives up with a warning instead of failing the test.
        if (!QTest::qWaitFor(idle, 10000))
            qWarning("CashflowShell: a load still runs at the end of the test");
    }

    AppRouter &open(const QString &location)
    {
        AppRouter &router = harness.open(QStringLiteral("admin"), location);
        // A fixed window size keeps screen layouts the same from run to run.
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        return router;
    }

    BackendDouble backend; // first: it outlives the client's requests
    CollectionStore *entries = nullptr;
    ShellHarness harness;
};
