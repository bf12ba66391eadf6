#pragma once

#include "core/state/ProviderContainer.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The demo catalogue on the backend double with a signed-in admin, and a
// 1280 x 720 window to show a screen in.
class InventoryFixture
{
public:
    InventoryFixture() { seedDemoData(fx.backend); }
    // Lets the requests a screen started settle before the backend client
    // goes: a reply still open when its client is destroyed is freed twice.
    ~InventoryFixture()
    {
        window.reset();
        fx.backend.releaseHeldRequests();
        const bool settled = QTest::qWaitFor([this] { return idle(); }, 10000);
        if (!settled)
            qWarning("InventoryFixture: requests still running at the end of the test");
    }

    // Shows a screen built over the fixture's container in the window.
    template<class Screen>
    Screen *show()
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new Screen(fx.container, window.get());
        layout->addWidget(screen);
        window->resize(1280, 720);
        window->show();
        return screen;
    }

    CollectionStore &productStore() { return fx.backend.collection(QStringLiteral("/products/")); }
    ProductListNotifier &list() { return fx.container.read(productListProvider); }

    // Replaces the demo products with count numbered ones.
    void seedProducts(int count, int quantity = 50, int lowStockAlert = 5)
    {
        productStore().clear();
        for (int i = 1; i <= count; ++i) {
            productStore().add({{"product_code", "P" + std::to_string(i)},
                                {"name", "Product " + std::to_string(i)},
                                {"selling_price", "1000.00"},
                                {"quantity", quantity},
                                {"low_stock_alert", lowStockAlert}});
        }
    }

    // The queries of the product list requests, each as "key=value&...".
    QStringList productQueries() const
    {
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/products/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

    SignedInBackend fx;
    std::unique_ptr<QWidget> window;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        if (c.exists(productListProvider) && c.read(productListProvider).state().isLoading)
            return false;
        if (c.exists(dashboardStatsProvider) && c.read(dashboardStatsProvider).state().isLoading)
            return false;
        if (c.exists(categoriesProvider) && c.read(categoriesProvider).value().isLoading())
            return false;
        if (c.exists(unitsProvider) && c.read(unitsProvider).value().isLoading())
            return false;
        return true;
    }
};
