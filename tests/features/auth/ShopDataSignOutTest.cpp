/*
 * Checks what sign-out leaves behind in the provider container and on the wire. Two local tally
 * notifiers, one in the ShopData scope and one in the default scope, sit beside the app's own
 * shop-data providers. heldShopData reports the shop-data holders by name, and readAllShopData
 * creates all fifteen. Later tests keep a reference to the ApiClient across a sign-out and check
 * that its requests are cancelled until the next sign-in. They also check that a write from an
 * ended session is never sent again with the next session's tokens.
 */
#include "AuthFixture.h"
#include "core/services/ApiClientProvider.h"
#include "core/utils/Exceptions.h"
#include "features/purchases/providers/PurchaseProviders.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/shared/providers/CustomerProviders.h"
#include "features/suppliers/providers/SupplierProviders.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QTest>

using testing::await;

namespace {

struct Tally
{
    int value = 0;
};

class TallyNotifier : public StateNotifier<Tally>
{
public:
    // Replaces the state with a new Tally one higher, through setState, rather than changing it in
    // place.
    void increment() { setState(Tally{state().value + 1}); }
};

// Registered in the ShopData scope, so a sign-out drops it and a later read builds a fresh tally
// at zero.
const Provider<TallyNotifier> shopTallyProvider(
    "shopTallyProvider", [](ProviderContainer &) { return std::make_unique<TallyNotifier>(); },
    ProviderScope::ShopData);
// No scope is given, so this one is kept across a sign-out and keeps its count.
const Provider<TallyNotifier> appTallyProvider("appTallyProvider",
                                               [](ProviderContainer &) { return std::make_unique<TallyNotifier>(); });

// Whether each of the app's shop-data holders is held, by name.
QStringList heldShopData(ProviderContainer &c)
{
    QStringList held;
    // Appends the name only when that holder exists, so an empty list means every shop-data holder
    // was dropped.
    const auto note = [&held](bool exists, const char *name) {
        if (exists)
            held << QLatin1String(name);
    };
    note(c.exists(productListProvider), "products");
    // Keyed providers are checked with the same key "1" that readAllShopData reads with; the two
    // lists must stay in step.
    note(c.exists(productProvider, QStringLiteral("1")), "product 1");
    note(c.exists(categoriesProvider), "categories");
    note(c.exists(unitsProvider), "units");
    note(c.exists(customerListProvider), "customers");
    note(c.exists(activeCustomersProvider), "active customers");
    note(c.exists(customersWithCreditProvider), "creditors");
    note(c.exists(customerProvider, QStringLiteral("1")), "customer 1");
    note(c.exists(supplierListProvider), "suppliers");
    note(c.exists(suppliersWithBalanceProvider), "suppliers with balance");
    note(c.exists(purchaseListProvider), "purchases");
    note(c.exists(dashboardStatsProvider), "dashboard figures");
    note(c.exists(pos::cartProvider), "sale basket");
    note(c.exists(saleListProvider), "sales");
    note(c.exists(receiptProvider, QStringLiteral("1")), "receipt 1");
    return held;
}

void readAllShopData(ProviderContainer &c)
{
    // Each read creates its holder, so afterwards heldShopData names all fifteen.
    c.read(productListProvider);
    c.read(productProvider, QStringLiteral("1"));
    c.read(categoriesProvider);
    c.read(unitsProvider);
    c.read(customerListProvider);
    c.read(activeCustomersProvider);
    c.read(customersWithCreditProvider);
    c.read(customerProvider, QStringLiteral("1"));
    c.read(supplierListProvider);
    c.read(suppliersWithBalanceProvider);
    c.read(purchaseListProvider);
    c.read(dashboardStatsProvider);
    c.read(pos::cartProvider);
    c.read(saleListProvider);
    c.read(receiptProvider, QStringLiteral("1"));
}

} // namespace

// The next user, perhaps of another shop, never sees the last one's data:
// every sign-out drops the holders of shop data and keeps the others.
class ShopDataSignOutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void signOutDropsShopDataAndKeepsTheRest_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("sign-out") << false;
        QTest::newRow("forced sign-out") << true;
    }

    void signOutDropsShopDataAndKeepsTheRest()
    {
        QFETCH(bool, forced);
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(isAuthenticated(auth.state()));

        readAllShopData(h.container);
        QCOMPARE(heldShopData(h.container).size(), 15);
        // Both tallies go to 1. After sign-out the shop tally must read 0 (rebuilt) and the app
        // tally 1 (kept).
        h.container.read(shopTallyProvider).increment();
        h.container.read(appTallyProvider).increment();

        // Run once with the ordinary logout and once with the forced one, per the data row.
        await(forced ? auth.forceLogout() : auth.logout());

        QCOMPARE(auth.state(), AuthState::unauthenticated());
        QCOMPARE(heldShopData(h.container), QStringList());
        QCOMPARE(h.container.read(shopTallyProvider).state().value, 0);
        QCOMPARE(h.container.read(appTallyProvider).state().value, 1);
    }

    // Nothing left over from an ended session (a page not yet deleted, a
    // holder's pending reload, a dialog) reaches the backend: until the next
    // sign-in only the signed-out calls leave.
    void anEndedSessionSendsNothingUntilTheNextSignIn_data() { signOutDropsShopDataAndKeepsTheRest_data(); }

    void anEndedSessionSendsNothingUntilTheNextSignIn()
    {
        QFETCH(bool, forced);
        AuthHarness h;
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        // The client reference is taken while signed in and used again after sign-out, so the same
        // client instance is tested throughout.
        ApiClient &client = h.container.read(apiClientProvider);
        await(forced ? auth.forceLogout() : auth.logout());
        // The request count is taken after sign-out, so any call that reaches the backend from
        // here on shows up as a difference.
        const auto sent = h.backend.requests().size();

        try {
            // An authenticated call from the ended session must fail as Cancelled without reaching
            // the backend.
            await(client.get(QStringLiteral("/auth/profile/")));
            QFAIL("a request of the ended session was answered");
        } catch (const TransportFailure &failure) {
            QCOMPARE(failure.kind(), TransportFailureKind::Cancelled);
        }
        QCOMPARE(h.backend.requests().size(), sent);

        try {
            // A password-reset post is a signed-out call. It must reach the backend once; how it
            // ends does not matter here.
            await(client.post(QStringLiteral("/auth/reset-password/"), Json{{"email", "ann@example.com"}}));
        } catch (const TransportFailure &) {
        }
        QCOMPARE(h.backend.requests("POST", "/auth/reset-password/").size(), 1);

        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        QVERIFY(isAuthenticated(auth.state()));
        // After the next sign-in the same client sends again, and the profile request arrives
        // exactly once.
        await(client.get(QStringLiteral("/auth/profile/")));
        QCOMPARE(h.backend.requests("GET", "/auth/profile/").size(), 1);
    }

    // A write belongs to the session it left in. Refused after that session
    // ended, it is not cured with the next session's tokens: it is sent once
    // and fails quietly, and the next session goes on untouched.
    void aWriteOfAnEndedSessionIsNeverSentAgain_data()
    {
        QTest::addColumn<QString>("nextShop");
        QTest::addColumn<bool>("keychainPace");
        QTest::addColumn<bool>("answeredDuringSignIn");
        QTest::newRow("another shop") << QStringLiteral("kbs") << false << false;
        QTest::newRow("the same shop, another user") << fixture::shopUsername << false << false;
        QTest::newRow("another shop, keychain's pace") << QStringLiteral("kbs") << true << false;
        QTest::newRow("answered while the next sign-in is stored, keychain's pace")
            << QStringLiteral("kbs") << true << true;
    }

    void aWriteOfAnEndedSessionIsNeverSentAgain()
    {
        QFETCH(QString, nextShop);
        QFETCH(bool, keychainPace);
        QFETCH(bool, answeredDuringSignIn);
        AuthHarness h;
        // The "kbs" shop is added with id 9b21 only if the double lacks it. In the same-shop row
        // the fixture's shop is found and reused.
        if (!h.backend.auth().shopByUsername(nextShop))
            h.backend.auth().addShop(nextShop, {{"id", "9b21"}, {"name", "Kabalagala Shop"}});
        const QString nextShopId = json::stringOr(*h.backend.auth().shopByUsername(nextShop), "id");
        const QString nextUser = QStringLiteral("bea");
        const QString nextPassword = QStringLiteral("second-key");
        h.backend.auth().addUser(nextShopId, nextUser, nextPassword, QStringLiteral("admin"));
        AuthNotifier &auth = h.notifier();
        QTRY_COMPARE(auth.state(), AuthState::unauthenticated());
        await(auth.login(fixture::shopUsername, fixture::username, fixture::password));
        ApiClient &client = h.container.read(apiClientProvider);

        // The backend is slow with the write, and refuses it once the session is over.
        h.backend.scriptOnce("POST", "/suppliers/", BackendReply::detail(401, "Token is invalid").held());
        QCoro::Task<ApiResponse> write =
            client.post(QStringLiteral("/suppliers/"), Json{{"name", "Gulu Traders"}, {"phone", "+256 700 111222"}});
        QTRY_COMPARE(h.backend.heldRequestCount(), 1);
        // A 30 ms delay on every storage answer moves the sign-out and sign-in steps at a slower
        // pace.
        if (keychainPace)
            h.storage->answerDelay = std::chrono::milliseconds(30);
        await(auth.forceLogout());
        // The next sign-in is started but not awaited, so the last row can release the held 401
        // while that sign-in is still storing its data.
        QCoro::Task<> signIn = auth.login(nextShop, nextUser, nextPassword);
        if (answeredDuringSignIn)
            h.backend.releaseHeldRequests();
        await(std::move(signIn));
        const auto next = sessionOf(auth.state());
        QVERIFY(next && next->shop.id == nextShopId);
        // Released again after the sign-in for rows that have not released yet.
        h.backend.releaseHeldRequests();

        std::optional<TransportFailureKind> failed;
        try {
            await(std::move(write));
        } catch (const TransportFailure &failure) {
            failed = failure.kind();
        }
        // The write was sent once, no refresh was tried with the new session, the write ended as
        // Cancelled, and the new session and its stored access token are untouched.
        QCOMPARE(h.backend.requests("POST", "/suppliers/").size(), 1);
        QCOMPARE(h.backend.requestCount("POST", "/auth/token/refresh/"), 0);
        QVERIFY2(failed == TransportFailureKind::Cancelled, "the write of the ended session did not end as cancelled");
        QVERIFY(sessionOf(auth.state()) == next);
        QCOMPARE(await(h.credentials().getAccessToken()), std::optional(next->accessToken));
    }
};

TESOKA_TEST(ShopDataSignOutTest);
#include "ShopDataSignOutTest.moc"
