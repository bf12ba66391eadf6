/*
 * Checks that a forced sign-out drops the shop data the shell's pages watched. QPointer guards on
 * the detail page and on two notifiers turn null when those objects are destroyed, so QTRY_VERIFY
 * can wait for the deletion, while container.exists shows whether each provider still has a
 * holder.
 */
#include "ShellFixture.h"

#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QPointer>
#include <QStackedWidget>
#include <QTest>

// Signing out while the shell shows pages that watch shop data: the pages
// leave, their holders are dropped after them, and the next session builds
// its own.
class ShellSignOutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signOutFromTheShellDropsTheShopDataItsPagesWatched()
    {
        ShellHarness harness;
        AppRouter &router = harness.open(QStringLiteral("admin"), QStringLiteral("/inventory"));
        router.rootWidget()->show();
        router.push(QStringLiteral("/inventory/detail/7"));
        QPointer<QWidget> detailPage = router.currentPage();
        QPointer<ProductListNotifier> list = &harness.container.read(productListProvider);
        QPointer<AsyncNotifier<ProductModel>> product = &harness.container.read(productProvider, QStringLiteral("7"));
        QVERIFY(harness.container.exists(dashboardStatsProvider));

        // testing::await lets forceLogout finish before any check, so the redirect and the dropped
        // providers are expected right after it.
        testing::await(harness.auth().forceLogout());

        QCOMPARE(router.location(), QStringLiteral("/login"));
        QVERIFY(!harness.container.exists(productListProvider));
        QVERIFY(!harness.container.exists(productProvider, QStringLiteral("7")));
        QVERIFY(!harness.container.exists(dashboardStatsProvider));
        QTRY_VERIFY(!detailPage && !list && !product);

        // A new admin session and a go to /inventory are expected to build a fresh product list
        // holder.
        harness.auth().set(signedIn(staff(QStringLiteral("admin"))));
        router.go(QStringLiteral("/inventory"));
        QCOMPARE(router.location(), QStringLiteral("/inventory"));
        QVERIFY(harness.container.exists(productListProvider));
    }
};

TESOKA_TEST(ShellSignOutTest);
#include "ShellSignOutTest.moc"
