/*
 * Builds the full app over a backend double that skips token checks, with two products and the
 * stock transfer routes, and points both the global ApiConfig and the container's API client at
 * the double. open signs in with a session name, "admin" by default, and shows the router's root
 * at 1280 by 720 so clicks land on laid-out widgets. The destructor restores the default base URL
 * and waits up to ten seconds for a running list load, only warning if it does not end.
 */
#pragma once

#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/widgets/SnackBar.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "support/BackendDouble.h"
#include "support/StockTransferRoutes.h"

// The app's router and shell, signed in as an admin, over a backend double
// serving two products and the stock transfers (no token checks).
class TransferShell
{
public:
    TransferShell()
    {
        if (!backend.start())
            qFatal("the backend double did not start");
        backend.setAuthRequired(false);
        CollectionStore &products = backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        products.add({{"id", "41"}, {"name", "Rice 1kg"}, {"product_code", "HSE-001"}, {"quantity", 80}});
        products.add({{"id", "42"}, {"name", "Bar Soap"}, {"product_code", "PER-001"}, {"quantity", 0}});
        transfers = &installStockTransferRoutes(backend);
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        // The container's client gets the URL as well as the global config.
        harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
    }
    ~TransferShell()
    {
        // ApiConfig is global, so the default is put back for the tests that follow.
        ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl)));
        if (harness.container.exists(transferListProvider)) {
            auto &list = harness.container.read(transferListProvider);
            if (!QTest::qWaitFor([&list] { return !list.state().isLoading(); }, 10000))
                qWarning("TransferShell: a load still runs at the end of the test");
        }
    }

    AppRouter &open(const QString &location, const QString &session = QStringLiteral("admin"))
    {
        AppRouter &router = harness.open(session, location);
        router.rootWidget()->resize(1280, 720);
        router.rootWidget()->show();
        return router;
    }

    TransferListNotifier &list() { return harness.container.read(transferListProvider); }

    QString snackText()
    {
        SnackBar *bar = SnackBar::current(harness.router().rootWidget());
        return bar ? bar->text() : QString();
    }

    BackendDouble backend; // first: it outlives the client's requests
    CollectionStore *transfers = nullptr;
    // Declared after backend, so it is destroyed before the double.
    ShellHarness harness;
};
