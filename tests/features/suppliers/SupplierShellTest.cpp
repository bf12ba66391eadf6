/*
 * Each test builds a Shell: it starts a backend double with token checks off, installs the
 * supplier routes, and points both the global ApiConfig and the harness container's API client at
 * the double's URL. The first test enters the branch through the router and counts requests across
 * leaving and coming back. The second builds screens on the container directly, around
 * dropShopData. The Shell destructor puts the default base URL back.
 */
#include "app/shell/ShellFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/state/AsyncNotifier.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "features/suppliers/screens/SuppliersScreen.h"
#include "support/BackendDouble.h"
#include "support/SupplierRoutes.h"
#include "support/TestRunner.h"

#include <QTest>
#include <QToolButton>

// The supplier book as the shell's "/supplier" branch over a backend double
// (no token checks): what it asks for on entering, what the kept page does
// not ask again, and what a sign-out drops.
class SupplierShellTest : public QObject
{
    Q_OBJECT

    struct Shell
    {
        Shell()
        {
            if (!backend.start())
                qFatal("the backend double did not start");
            // With auth off, requests succeed without a signed-in token, unlike SupplierFixture's
            // SignedInBackend.
            backend.setAuthRequired(false);
            suppliers = &installSupplierRoutes(backend);
            ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
            // The URL is set both in the global config and on the client this container already
            // holds, so requests from either path reach the double.
            harness.container.read(apiClientProvider).setBaseUrl(QUrl(backend.baseUrl()));
        }
        // ApiConfig is shared by every test in the run, so the default base URL is restored here.
        ~Shell() { ApiConfig::setBaseUrl(QUrl(QString::fromLatin1(ApiConfig::defaultBaseUrl))); }

        int withBalanceRequests() const { return backend.requestCount("GET", "/suppliers/with_balance/"); }
        int listRequests() const { return backend.requestCount("GET", "/suppliers/"); }

        BackendDouble backend; // first: it outlives the client's requests
        CollectionStore *suppliers = nullptr;
        ShellHarness harness;
    };

private Q_SLOTS:
    void theBranchLoadsOnceAndIsKept()
    {
        Shell shell;
        shell.suppliers->add({{"name", "Kampala Wholesale Ltd"}, {"balance", "1500.00"}});
        // Opening "/supplier" as "manager" builds the SuppliersScreen. It asks for the list once
        // with no query and for the balances once, and the badge shows 1 for the single owed
        // supplier.
        AppRouter &router = shell.harness.open(QStringLiteral("manager"), QStringLiteral("/supplier"));
        auto *screen = qobject_cast<SuppliersScreen *>(router.currentPage());
        QVERIFY(screen);
        QTRY_COMPARE(shell.listRequests(), 1);
        QTRY_COMPARE(shell.withBalanceRequests(), 1);
        QVERIFY(shell.backend.firstRequest("GET", "/suppliers/")->query.isEmpty());
        QTRY_COMPARE(screen->balanceBadgeText(), QStringLiteral("1"));

        // Leaving for "/home" and returning reuses the same page object. Processing events
        // afterwards shows that no new request was queued for either list.
        router.go(QStringLiteral("/home"));
        router.go(QStringLiteral("/supplier"));
        QCOMPARE(router.currentPage(), screen);
        QCoreApplication::processEvents();
        QCOMPARE(shell.listRequests(), 1);
        QCOMPARE(shell.withBalanceRequests(), 1);
    }

    // After dropShopData, the first shop's balances are gone. A new screen finds the balance
    // provider loading again (its held request shows it asked anew) and hides the badge button
    // meanwhile. After the release, the badge shows 2 for the second shop's two owed suppliers.
    void aSignOutDropsTheBalancesOfTheShop()
    {
        Shell shell;
        shell.suppliers->add({{"name", "First Shop Supplier"}, {"balance", "1500.00"}});
        ProviderContainer &container = shell.harness.container;
        auto first = std::make_unique<SuppliersScreen>(container);
        QTRY_COMPARE(first->balanceBadgeText(), QStringLiteral("1"));
        first.reset();

        container.dropShopData(); // what every sign-out does
        // Runs pending deleteLater deletions, so objects queued for deletion are gone before the
        // second screen is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        shell.suppliers->clear();
        shell.suppliers->add({{"name", "Second A"}, {"balance", "100.00"}});
        shell.suppliers->add({{"name", "Second B"}, {"balance", "200.00"}});
        shell.backend.scriptOnce("GET", "/suppliers/with_balance/", BackendReply::route().held());
        SuppliersScreen second(container);
        QTRY_COMPARE(shell.backend.heldRequestCount(), 1);
        QVERIFY(!second.balanceButton()->isVisibleTo(&second));
        QVERIFY(container.read(suppliersWithBalanceProvider).value().isLoading());

        shell.backend.releaseHeldRequests();
        QTRY_VERIFY(second.balanceButton()->isVisibleTo(&second));
        QCOMPARE(second.balanceBadgeText(), QStringLiteral("2"));
        QTRY_VERIFY(!container.read(supplierListProvider).state().isLoading());
    }
};

TESOKA_TEST(SupplierShellTest);
#include "SupplierShellTest.moc"
