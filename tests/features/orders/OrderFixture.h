#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/orders/providers/OrdersProviders.h"
#include "support/Await.h"
#include "support/OrderRoutes.h"
#include "support/ScreenFixture.h"

#include <QStringList>
#include <QTest>

// A signed-in backend double serving the stock orders, and the app's order
// providers pointed at it.
class OrderFixture : public ScreenFixture
{
public:
    OrderFixture() { orders = &installOrderRoutes(fx.backend); }
    // Lets running requests settle before the client goes.
    ~OrderFixture()
    {
        closeDialogs();
        ProviderContainer &c = fx.container;
        settle("OrderFixture: a placement still runs at the end of the test", [&c] {
            return !c.exists(orderPlacementProvider) || !c.read(orderPlacementProvider).state().isLoading;
        });
    }

    OrdersService &service() { return fx.container.read(ordersServiceProvider); }
    orders::CartNotifier &cart() { return fx.container.read(orders::cartProvider); }
    OrderPlacementNotifier &placement() { return fx.container.read(orderPlacementProvider); }

    // A line of count units at price.
    void addLine(const QString &name, double price, qint64 count) { cart().add(orders::CartItem::of(name, price, count)); }

    Json seed(const Json &members) { return addOrder(fx.backend, members); }

    // Each GET "/orders/" query as "key=value&...".
    QStringList listQueries() const { return queriesOf(QStringLiteral("/orders/")); }

    CollectionStore *orders = nullptr;
};

// An order line as the backend sends it.
inline Json orderLine(const char *id, const char *name, qint64 quantity = 1, const char *price = "1000.00")
{
    return Json{{"id", id}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", price}};
}
