/*
 * Checks that signing out of one shop and into another leaves nothing of the first shop's
 * customers on screen or in provider state. Both shops are served by one backend double whose
 * customer collection is cleared and refilled between the logins. Before the second shop's answers
 * are released, the list and the credit button must already be empty. While the two list requests
 * are held, the test checks that no stale rows or badge from the first shop show. After release,
 * only the second shop's rows and count appear. The base URL is swapped for the double's and put
 * back at the end.
 */
#include "CustomerScreenHost.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/ApiConfig.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/LazyListView.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/customers/screens/CustomersScreen.h"
#include "features/shared/providers/CustomerProviders.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/CustomerRoutes.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

// The next shop signed in on this machine never sees the last one's
// customers: not in the list, not in the credit badge.
class CustomerSignOutTest : public QObject
{
    Q_OBJECT

    static QStringList names(CustomersScreen *screen)
    {
        // Collects the customerName label text of each visible row, skipping rows without one, and
        // sorts it so the checks do not depend on row order.
        QStringList shown;
        for (QWidget *row : screen->list()->visibleRows()) {
            if (auto *name = row->findChild<QLabel *>(QStringLiteral("customerName")))
                shown << name->text();
        }
        shown.sort();
        return shown;
    }

private Q_SLOTS:
    void anotherShopSeesNoneOfTheFirstShopsCustomers()
    {
        ScopedDurations durations;
        ScopedStore store;
        ScopedFakeConnectivity connectivity;
        BackendDouble backend;
        QVERIFY(backend.start());
        // Saved so the real base URL can be restored once the scoped container and host are gone.
        const QUrl savedBaseUrl = ApiConfig::baseUrl();
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        backend.auth().addShop(QStringLiteral("first"), {{"id", "shop-1"}, {"name", "First Shop"}});
        backend.auth().addUser(QStringLiteral("shop-1"), QStringLiteral("ann"), QStringLiteral("secret-1"),
                               QStringLiteral("admin"));
        backend.auth().addShop(QStringLiteral("second"), {{"id", "shop-2"}, {"name", "Second Shop"}});
        backend.auth().addUser(QStringLiteral("shop-2"), QStringLiteral("bob"), QStringLiteral("secret-2"),
                               QStringLiteral("admin"));
        // The same collection serves whichever shop is signed in, which is why it is cleared and
        // refilled between the two logins.
        CollectionStore &customers = installCustomerRoutes(backend);
        customers.add({{"name", "First Owes"}, {"current_credit", 500}});
        customers.add({{"name", "First Clear"}});

        // The storage is shared by every SecureStorageService the override creates and outlives
        // the inner scope.
        auto storage = std::make_shared<FakeStorage>();
        {
            // The host is declared after the container, so it is destroyed first; its route
            // builders hold references to the container.
            ProviderContainer container;
            container.overrideWith(secureStorageServiceProvider, [storage](ProviderContainer &) {
                return std::make_unique<SecureStorageService>(storage);
            });
            CustomerScreenHost host(container);
            // Shown at a fixed size so the list lays out real rows for visibleRows to report.
            host.rootWidget()->resize(1280, 720);
            host.rootWidget()->show();
            AuthNotifier &auth = container.read(authProvider);
            testing::await(auth.login(QStringLiteral("first"), QStringLiteral("ann"), QStringLiteral("secret-1")));

            host.go(QStringLiteral("/customers"));
            auto *screen = qobject_cast<CustomersScreen *>(host.currentPage());
            QVERIFY(screen);
            QTRY_COMPARE(names(screen), QStringList({"First Clear", "First Owes"}));
            // Only "First Owes" has a current credit, hence a count of one.
            QTRY_COMPARE(screen->creditBadgeText(), QStringLiteral("1"));

            host.go(QStringLiteral("/start")); // signing out leaves the shop's pages
            testing::await(auth.logout());
            customers.clear(); // what the second shop's backend holds
            customers.add({{"name", "Second Owes A"}, {"current_credit", 100}});
            customers.add({{"name", "Second Owes B"}, {"current_credit", 200}});
            connectivity.fake.setKinds({QStringLiteral("wifi")}); // the fake answers its kinds to one query only
            testing::await(auth.login(QStringLiteral("second"), QStringLiteral("bob"), QStringLiteral("secret-2")));

            // The next two GET requests to /customers/ are held. The wait below confirms both are
            // parked before the screen's empty state is checked.
            backend.script(QStringLiteral("GET"), QStringLiteral("/customers/"), BackendReply::route().held(), 2);
            host.go(QStringLiteral("/customers"));
            screen = qobject_cast<CustomersScreen *>(host.currentPage());
            QVERIFY(screen);
            QTRY_COMPARE(backend.heldRequestCount(), 2);
            // The provider state itself is empty, not just the view, so nothing of the first shop
            // survives the switch in memory.
            QVERIFY(container.read(customerListProvider).state().customers.isEmpty());
            QCOMPARE(names(screen), QStringList());
            // Checked against the screen rather than on its own, so a hidden ancestor does not
            // mask a visible button.
            QVERIFY(!screen->creditButton()->isVisibleTo(screen));

            backend.releaseHeldRequests();
            QTRY_COMPARE(names(screen), QStringList({"Second Owes A", "Second Owes B"}));
            // Both second-shop customers carry a credit, so the badge counts two.
            QTRY_COMPARE(screen->creditBadgeText(), QStringLiteral("2"));
            // Leaves the customer page before the host and container go out of scope.
            host.go(QStringLiteral("/start"));
        }
        ApiConfig::setBaseUrl(savedBaseUrl);
    }
};

TESOKA_TEST(CustomerSignOutTest);
#include "CustomerSignOutTest.moc"
