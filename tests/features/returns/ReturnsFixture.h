/*
 * Test fixture built on ScreenFixture for the return screens. The constructor installs return
 * routes on the backend double and keeps its store in returns. seedSale and seedReturn add records
 * for the signed-in user through addSale and addReturn. open builds a new router and window on
 * each call, and current<Screen>() casts the router's top page. Teardown drops the router first,
 * then waits for the return notifier to stop loading.
 */
#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/returns/providers/SaleReturnProviders.h"
#include "features/returns/screens/ProcessReturnScreen.h"
#include "features/returns/screens/ReturnDetailScreen.h"
#include "features/returns/screens/SaleReturnsScreen.h"
#include "support/Await.h"
#include "support/ReturnRoutes.h"
#include "support/SaleRoutes.h"
#include "support/ScreenFixture.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double serving sales and returns, and a 1280 x 720
// window whose router holds the three return screens under "/more/returns"
// ("/receipt/:id" is a label). Durations are restored when it goes.
class ReturnsFixture : public ScreenFixture
{
public:
    // The store is kept so tests can add raw return records directly, bypassing seedReturn's
    // request shape.
    ReturnsFixture() { returns = &installReturnRoutes(fx.backend); }

    ~ReturnsFixture()
    {
        // Resetting the router first destroys the screens before the wait. settle then waits until
        // idle() holds, with the message kept for a load that never ends.
        router.reset();
        settle("ReturnsFixture: a load still runs at the end of the test", [this] { return idle(); });
    }

    // A copy of the session's user object; its shop_id is what the seeding helpers rely on.
    Json user() const { return fx.session["user"]; }
    SaleReturnNotifier &holder() { return fx.container.read(saleReturnNotifierProvider); }

    // A sale of the signed-in shop: one line per (name, quantity, unit price).
    Json seedSale(const QList<std::tuple<QString, int, double>> &lines)
    {
        Json items = Json::array();
        double total = 0;
        // Product ids restart at p1 on every call. Each line's subtotal is price × quantity, so
        // ("Rice", 2, 1500) gives 3000, and total is the sum of all lines.
        int product = 1;
        for (const auto &[name, quantity, price] : lines) {
            items.push_back({{"product_id", json::toStd(QStringLiteral("p%1").arg(product++))},
                             {"product_name", json::toStd(name)},
                             {"quantity", quantity},
                             {"unit_price", price},
                             {"subtotal", price * quantity}});
            total += price * quantity;
        }
        const Json body{{"items", items}, {"subtotal", total}, {"total", total},
                        {"payment_method", "CASH"}, {"amount_paid", total}};
        // The sale is dated one hour before now.
        return addSale(fx.backend, body, user(), QDateTime::currentDateTime().addSecs(-3600));
    }

    // A recorded return of every line of the sale, one of each.
    Json seedReturn(const Json &sale, const QDateTime &createdAt = QDateTime::currentDateTime())
    {
        Json items = Json::array();
        for (const Json &line : sale["items"])
            items.push_back({{"sale_item_id", line["id"]}, {"product_id", line["product_id"]}, {"quantity", 1},
                             {"condition", "new"}});
        const Json request{{"sale_id", sale["id"]}, {"return_date", "2026-03-10"}, {"reason", "defective"},
                           {"refund_method", "cash"}, {"notes", nullptr}, {"items", items}};
        return addReturn(fx.backend, request, user(), createdAt);
    }

    // Opens the router at the location (the returns list below any other
    // return screen, as the app stacks them).
    AppRouter &open(const QString &location = QStringLiteral("/more/returns"))
    {
        RouterConfig config;
        // The list is always the first page, and other locations are pushed onto it, so popping a
        // detail or add screen leads back to the list.
        config.initialLocation = QStringLiteral("/more/returns");
        ProviderContainer &c = fx.container;
        config.routes = {
            Route{.path = "/more/returns",
                  .name = "returns",
                  .builder = [&c](const RouterState &) { return new SaleReturnsScreen(c); },
                  .routes = {Route{.path = "add",
                                   .name = "add-return",
                                   .builder = [&c](const RouterState &) { return new ProcessReturnScreen(c); }},
                             Route{.path = "detail/:id",
                                   .name = "return-detail",
                                   .builder =
                                       [&c](const RouterState &state) {
                                           // A missing :id parameter becomes an empty id string
                                           // rather than failing the route.
                                           return new ReturnDetailScreen(
                                               state.pathParameter(QStringLiteral("id")).value_or(QString()), c);
                                       }}}},
            Route{.path = "/receipt/:id",
                  .name = "receipt",
                  .builder = [](const RouterState &state) -> QWidget * {
                      // The receipt route is a plain label showing its location, so tests can
                      // check where the sale card leads without a real receipt screen.
                      auto *page = new QLabel(state.location);
                      page->setObjectName(QStringLiteral("receiptPage"));
                      return page;
                  }},
        };
        // A second call to open replaces the earlier router and window.
        router = std::make_unique<AppRouter>(config);
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(router->rootWidget());
        window->resize(1280, 720);
        window->show();
        if (location != config.initialLocation)
            router->push(location);
        return *router;
    }

    template<class Screen>
    Screen *current() const
    {
        // Returns null before open is called, or when the top page is not a Screen.
        return router ? qobject_cast<Screen *>(router->currentPage()) : nullptr;
    }

    CollectionStore *returns = nullptr;
    std::unique_ptr<AppRouter> router;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        // Checking exists first keeps the wait from creating the notifier when no screen ever read
        // it. An absent notifier counts as idle.
        return !c.exists(saleReturnNotifierProvider) || !c.read(saleReturnNotifierProvider).value().isLoading();
    }
};
