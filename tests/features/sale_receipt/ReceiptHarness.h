/*
 * Builds a signed-in test setup for the receipt screen out of a scripted backend double, a fake
 * location platform, fake secure storage and a provider container. The constructor starts the
 * backend and points ApiConfig at it. It installs the fakes and the sale routes, waits for the
 * auth start-up check to settle, then creates a shop and a staff user and logs in. `serve` scripts
 * the receipt reply, `open` builds a fresh router and window and navigates to the receipt, and the
 * destructor puts the global base URL and location instance back.
 */
#pragma once

#include "core/routing/AppRouter.h"
#include "core/services/ApiConfig.h"
#include "core/services/LocationPlatform.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/ReceiptScreen.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/BackendReply.h"
#include "support/FakeConnectivity.h"
#include "support/FakeLocationPlatform.h"
#include "support/FakeStorage.h"
#include "support/SaleRoutes.h"
#include "support/ScopedStore.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

// A fixed receipt as the backend sends it: two lines, one discounted, a
// customer, a phone and notes.
inline Json sampleReceipt()
{
    // The amounts agree with each other: subtotal 9,500 is 7,500 plus 2,000; the 10% discount on
    // 2,000 is 200, giving a total of 9,300; change 700 is 10,000 minus 9,300. The notes carry
    // surrounding spaces so tests can check that they are trimmed.
    return Json{{"receiptNumber", "INV-0001"},
                {"saleDate", "2026-03-15T14:05:00"},
                {"shopName", "Corner Shop"},
                {"shopAddress", "Plot 4, Kampala"},
                {"shopPhone", "0700 123456"},
                {"cashierName", "Ann Lee"},
                {"items",
                 Json::array({Json{{"product_id", "p1"}, {"product_name", "Rice 1kg"}, {"quantity", 3},
                                   {"unit_price", 2500.0}, {"subtotal", 7500.0}, {"discount", 0.0},
                                   {"discount_amount", 0.0}, {"total_price", 7500.0}},
                              Json{{"product_id", "p2"}, {"product_name", "Soap"}, {"quantity", 2},
                                   {"unit_price", 1000.0}, {"subtotal", 2000.0}, {"discount", 10.0},
                                   {"discount_amount", 200.0}, {"total_price", 1800.0}}})},
                {"subtotal", 9500.0},
                {"totalDiscount", 200.0},
                {"taxAmount", 0.0},
                {"total", 9300.0},
                {"paymentMethod", "mobile"},
                {"amountPaid", 10000.0},
                {"change", 700.0},
                {"customerName", "Bob"},
                {"notes", "  Deliver by noon  "},
                {"footerMessage", "Come again!"}};
}

// A backend double serving the receipt of sale "s1" as scripted, signed in
// as a member of staff, and a window whose router shows the receipt screen at
// "/receipt/:id" ("/sale" is a label).
class ReceiptHarness
{
public:
    // The base URL is saved here, before the body overrides it, so the destructor can restore it;
    // the store is pinned to a fixed moment.
    ReceiptHarness() : store(QDateTime(QDate(2026, 3, 15), QTime(14, 0))), m_savedBaseUrl(ApiConfig::baseUrl())
    {
        // qFatal aborts the whole run, since no test can work without the backend.
        if (!backend.start())
            qFatal("the backend double could not listen");
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        LocationPlatform::setInstance(location);
        installSaleRoutes(backend);
        // The factory captures a copy of the shared pointer, so every SecureStorageService the
        // container builds writes into the same FakeStorage the harness exposes as `storage`.
        container.overrideWith(secureStorageServiceProvider,
                               [s = storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(s); });
        AuthNotifier &holder = container.read(authProvider);
        // Login starts only after the start-up check has settled on unauthenticated.
        if (!QTest::qWaitFor([&] { return holder.state() == AuthState::unauthenticated(); }))
            qFatal("the start-up check did not end");
        // The shop's "id" from the backend ties the new user to it, and "corner" is the shop code
        // used at login.
        auto shop = backend.auth().addShop(QStringLiteral("corner"), {{"name", "Corner Shop"}});
        backend.auth().addUser(json::stringOr(shop, "id"), QStringLiteral("ann"), password, QStringLiteral("staff"),
                               {{"first_name", "Ann"}, {"last_name", "Lee"}});
        testing::await(holder.login(QStringLiteral("corner"), QStringLiteral("ann"), password));
        if (!holder.state().user())
            qFatal("signing in failed");
        // Setup traffic is dropped, so `receiptLoads` and other request counts in a test see only
        // requests made after construction.
        backend.clearRequests();
    }

    // The router goes before the window that hosts its root widget, and the globals are reset last
    // so later tests do not reach this harness's backend or fake location.
    ~ReceiptHarness()
    {
        router.reset();
        window.reset();
        LocationPlatform::setInstance(nullptr);
        ApiConfig::setBaseUrl(m_savedBaseUrl);
    }

    // Copying is disabled because the harness changes process-wide settings and owns a listening
    // backend.
    ReceiptHarness(const ReceiptHarness &) = delete;
    ReceiptHarness &operator=(const ReceiptHarness &) = delete;

    // Clearing first lets a later call replace an earlier reply; `scriptAlways` answers every GET,
    // including retries and reloads after invalidation.
    void serve(const Json &receipt, int status = 200)
    {
        backend.clearScripts();
        backend.scriptAlways(QStringLiteral("GET"), receiptPath, BackendReply::json(status, receipt));
    }

    // Counts only GETs since the last `clearRequests`.
    int receiptLoads() const { return backend.requestCount("GET", receiptPath); }

    // Opens "/receipt/s1"; with `loaded`, waits for the receipt to settle.
    ReceiptScreen *open(bool loaded = true)
    {
        // Each call replaces the previous router and window, so a screen pointer from an earlier
        // `open` is no longer usable.
        RouterConfig config;
        config.initialLocation = QStringLiteral("/sale");
        // A plain label page named after its route stands in for the till, so tests can check
        // navigation back to "/sale".
        const auto label = [](const RouterState &state) -> QWidget * {
            auto *page = new QLabel(state.location);
            page->setObjectName(state.name);
            return page;
        };
        config.routes = {
            Route{.path = "/sale", .name = "sale", .builder = label},
            Route{.path = "/receipt/:id",
                  .name = "receipt",
                  .builder = [this](const RouterState &state) {
                      // A missing ":id" gives the screen an empty id.
                      return new ReceiptScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()), container);
                  }},
        };
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(900, 1000);
        window->show();
        // Only a warning: the test still runs if the window never becomes exposed.
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the window was not exposed");
        router->go(QStringLiteral("/receipt/s1"));
        auto *screen = qobject_cast<ReceiptScreen *>(router->currentPage());
        // Waits only when a ReceiptScreen is shown. It ends once the "s1" receipt has either data
        // or an error.
        if (loaded && screen && !QTest::qWaitFor([this] {
                return !container.read(receiptProvider, QStringLiteral("s1")).value().isLoading();
            }))
            qWarning("the receipt did not settle");
        return screen;
    }

    static inline const QString password = QStringLiteral("open-sesame1");
    // Must match the backend route exactly, trailing slash included, or the scripted reply is
    // never served.
    static inline const QString receiptPath = QStringLiteral("/sales/s1/receipt/");

    // Members are built in declaration order and destroyed in reverse, so the container is torn
    // down before the storage and backend it uses.
    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    std::shared_ptr<FakeLocationPlatform> location = std::make_shared<FakeLocationPlatform>();
    BackendDouble backend;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container;
    std::unique_ptr<AppRouter> router;
    std::unique_ptr<QWidget> window;

private:
    QUrl m_savedBaseUrl;
};
