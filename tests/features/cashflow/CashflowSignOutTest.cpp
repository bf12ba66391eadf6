/*
 * Signs in to one shop and loads its cash book and categories, then signs out and checks that
 * every cash-book provider has left the container. It then signs in to a second shop and checks
 * that the rebuilt holder and income list are empty, and that the list request carries the second
 * shop's id.
 */
#include "features/auth/AuthFixture.h"
#include "features/shared/providers/CashflowProviders.h"
#include "support/Await.h"
#include "support/CashflowRoutes.h"
#include "support/TestRunner.h"

#include <QTest>

using testing::await;

// The cash-book holders belong to the signed-in shop: a sign-out drops them,
// so the next shop's user never sees the last shop's entries.
class CashflowSignOutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anotherShopSeesNoneOfTheFirstShopsEntries()
    {
        AuthHarness h;
        // A second shop, "market" with id m-2, and an admin user who can sign in to it.
        h.backend.auth().addShop(QStringLiteral("market"), {{"id", "m-2"}, {"name", "Market Stall"}});
        h.backend.auth().addUser(QStringLiteral("m-2"), QStringLiteral("bob"), QStringLiteral("stall-pass"),
                                 QStringLiteral("admin"));
        // The entry and its category belong only to the fixture's shop.
        addCashflow(h.backend, {{"description", "Corner float"}, {"shop_id", fixture::shopId.toStdString()}});
        addCashflowCategory(h.backend, QStringLiteral("Float"), QStringLiteral("income"),
                            {{"shop", fixture::shopId.toStdString()}});
        AuthNotifier &auth = h.notifier();
        // Waits until auth has settled as signed out before signing in.
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        CashflowNotifier *first = &h.container.read(cashflowNotifierProvider);
        QTRY_VERIFY(!first->state().isLoading());
        QCOMPARE(first->state().value().size(), 1);
        QCOMPARE(await(h.container.read(incomeCategoriesProvider).future()).size(), 1);
        // Reading these two providers builds them, so the checks after sign-out prove that the
        // sign-out removed them too.
        h.container.read(cashflowCategoryNotifierProvider);
        h.container.read(cashflowExpenseCategoriesProvider);

        await(auth.logout());
        // After sign-out none of the four cash-book providers exists; the next read has to build
        // them afresh.
        QVERIFY(!h.container.exists(cashflowNotifierProvider));
        QVERIFY(!h.container.exists(cashflowCategoryNotifierProvider));
        QVERIFY(!h.container.exists(incomeCategoriesProvider));
        QVERIFY(!h.container.exists(cashflowExpenseCategoriesProvider));

        await(auth.login(QStringLiteral("market"), QStringLiteral("bob"), QStringLiteral("stall-pass")));
        CashflowNotifier &second = h.container.read(cashflowNotifierProvider);
        QTRY_VERIFY(!second.state().isLoading());
        QVERIFY(second.state().value().isEmpty());
        QVERIFY(await(h.container.read(incomeCategoriesProvider).future()).isEmpty());
        // The second shop's list request is sent with header X-Shop-ID m-2, so its empty list is
        // that shop's own.
        QCOMPARE(h.backend.lastRequest("GET", "/cashflow/")->header("X-Shop-ID"), QByteArray("m-2"));
    }
};

TESOKA_TEST(CashflowSignOutTest);
#include "CashflowSignOutTest.moc"
