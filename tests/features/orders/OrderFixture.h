#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Json.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/orders/providers/OrdersProviders.h"
#include "support/Await.h"
#include "support/OrderRoutes.h"
#include "support/SignedInBackend.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double serving the stock orders, and the app's order
// providers pointed at it.
class OrderFixture
{
public:
    OrderFixture() { orders = &installOrderRoutes(fx.backend); }
    // Lets running requests settle before the client goes.
    ~OrderFixture()
    {
        for (ModalOverlay *overlay : window ? ModalOverlay::openOverlays(window.get()) : QList<ModalOverlay *>{})
            overlay->done(ModalOverlay::noAnswer);
        window.reset();
        fx.backend.releaseHeldRequests();
        ProviderContainer &c = fx.container;
        if (!QTest::qWaitFor([&c] { return !c.exists(orderPlacementProvider) || !c.read(orderPlacementProvider).state().isLoading; },
                             10000))
            qWarning("OrderFixture: a placement still runs at the end of the test");
    }

    OrdersService &service() { return fx.container.read(ordersServiceProvider); }
    orders::CartNotifier &cart() { return fx.container.read(orders::cartProvider); }
    OrderPlacementNotifier &placement() { return fx.container.read(orderPlacementProvider); }

    // A line of count units at price.
    void addLine(const QString &name, double price, qint64 count) { cart().add(orders::CartItem::of(name, price, count)); }

    Json seed(const Json &members) { return addOrder(fx.backend, members); }

    // Each GET "/orders/" query as "key=value&...".
    QStringList listQueries() const
    {
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/orders/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

    // A screen shown in a 1280 x 720 window.
    template<class Screen, class... Args>
    Screen *show(Args &&...args)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(std::forward<Args>(args)..., fx.container, window.get());
        layout->addWidget(screen);
        window->resize(1280, 720);
        window->show();
        return screen;
    }

    template<class Dialog>
    Dialog *openDialog() const
    {
        const auto overlays = window ? ModalOverlay::openOverlays(window.get()) : QList<ModalOverlay *>{};
        return overlays.isEmpty() ? nullptr : qobject_cast<Dialog *>(overlays.last());
    }

    QString snackText() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->text() : QString();
    }
    QColor snackColor() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->background() : QColor();
    }

    ScopedDurations durations;
    SignedInBackend fx;
    CollectionStore *orders = nullptr;
    std::unique_ptr<QWidget> window;
};

// An order line as the backend sends it.
inline Json orderLine(const char *id, const char *name, qint64 quantity = 1, const char *price = "1000.00")
{
    return Json{{"id", id}, {"product_name", name}, {"quantity", quantity}, {"unit_price", price}, {"total_price", price}};
}
