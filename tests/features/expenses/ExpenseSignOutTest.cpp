/*
 * Checks that a sign-out removes the expense list, categories and single-expense holders from the
 * container, so a user of another shop who signs in next gets a new list loaded for that shop. One
 * test logs in, logs out and logs in again through the auth notifier. The backend double holds a
 * single expense, and it belongs to the fixture's shop.
 */
#include "features/auth/AuthFixture.h"
#include "features/expenses/providers/ExpenseProviders.h"
#include "support/Await.h"
#include "support/ExpenseRoutes.h"
#include "support/TestRunner.h"

#include <QTest>

using testing::await;

// The expense holders belong to the signed-in shop: a sign-out drops them,
// so the next shop's user never sees the last shop's expenses.
class ExpenseSignOutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void anotherShopSeesNoneOfTheFirstShopsExpenses()
    {
        AuthHarness h;
        h.backend.auth().addShop(QStringLiteral("market"), {{"id", "m-2"}, {"name", "Market Stall"}});
        h.backend.auth().addUser(QStringLiteral("m-2"), QStringLiteral("bob"), QStringLiteral("stall-pass"),
                                 QStringLiteral("admin"));
        installExpenseRoutes(h.backend);
        // The only expense belongs to the fixture's shop, so the second shop, "m-2", should find
        // none.
        addExpense(h.backend, {{"title", "Corner rent"}, {"shop_id", fixture::shopId.toStdString()}});
        AuthNotifier &auth = h.notifier();
        // The notifier must have settled on signed out before the first login is awaited.
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        // Kept as a pointer because after logout the container no longer holds this list.
        ExpenseListNotifier *first = &h.container.read(expenseListProvider);
        QTRY_VERIFY(!first->state().isLoading);
        QCOMPARE(first->state().expenses.size(), 1);
        // Reading these two providers creates them, so the checks after logout show that holders
        // which did exist were removed.
        h.container.read(expenseCategoriesProvider);
        h.container.read(expenseProvider, QStringLiteral("1"));

        await(auth.logout());
        QVERIFY(!h.container.exists(expenseListProvider));
        QVERIFY(!h.container.exists(expenseCategoriesProvider));
        QVERIFY(!h.container.exists(expenseProvider, QStringLiteral("1")));

        await(auth.login(QStringLiteral("market"), QStringLiteral("bob"), QStringLiteral("stall-pass")));
        ExpenseListNotifier &second = h.container.read(expenseListProvider);
        QTRY_VERIFY(!second.state().isLoading);
        QVERIFY(second.state().expenses.isEmpty());
        // The second list request carries "m-2" in X-Shop-ID, so the new list was loaded for the
        // new shop.
        QCOMPARE(h.backend.lastRequest("GET", "/expenses/")->header("X-Shop-ID"), QByteArray("m-2"));
    }
};

TESOKA_TEST(ExpenseSignOutTest);
#include "ExpenseSignOutTest.moc"
