/*
 * Checks that a start location given before the root view is built decides where a restored
 * session lands. The test seeds a signed-in backend with stock-transfer routes and one transfer,
 * and sets the location. It then builds and shows the root view and waits for the router to reach
 * the transfers page. Finally it checks that the page finishes in its list view after a single
 * list request.
 */
#include "RouterProbe.h"
#include "app/AppStartup.h"
#include "features/stock_transfers/screens/StockTransferListScreen.h"
#include "routes/StartLocation.h"
#include "support/FakeConnectivity.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/StockTransferRoutes.h"
#include "support/TestRunner.h"

#include <QGuiApplication>
#include <QTest>

class OpenOptionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QGuiApplication::setQuitOnLastWindowClosed(false); }

    // As start-up does with "--open /more/stock-transfers": the stored
    // session is restored, and the app lands on the transfers, which load.
    void restoredSignInOpensTheAskedScreen()
    {
        ScopedStore store;
        ScopedFakeConnectivity connectivity;
        SignedInBackend fx;
        installStockTransferRoutes(fx.backend);
        addStockTransfer(fx.backend, Json::object());
        fx.container.read(startLocationProvider).set(QStringLiteral("/more/stock-transfers"));
        // The storage factory hands start-up the fixture's own storage, so the session it restores
        // is the one the fixture signed in.
        std::unique_ptr<QWidget> root = AppStartup::createRootView(fx.container, [s = fx.storage] { return s; });
        root->resize(1280, 720);
        root->show();

        QTRY_COMPARE(routerLocation(fx.container), QStringLiteral("/more/stock-transfers"));
        auto *transfers = qobject_cast<StockTransferListScreen *>(routerPage(fx.container));
        QVERIFY(transfers);
        QTRY_COMPARE(transfers->view(), QStringLiteral("list"));
        // Exactly one list request means the page loaded once, not again on landing or on being
        // shown.
        QCOMPARE(fx.backend.requests("GET", "/stock-transfers/").size(), 1);
        root.reset();
    }
};

TESOKA_TEST(OpenOptionTest);
#include "OpenOptionTest.moc"
