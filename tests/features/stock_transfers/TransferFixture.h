/*
 * Gives screen tests a signed-in backend double with a text-id products store and the stock
 * transfer routes, and reaches the app's service and list through the fixture's provider
 * container. The destructor first closes dialogs, then waits until neither the transfer list nor
 * the product list is loading, passing a message for the case where they do not settle.
 */
#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/Json.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "support/Await.h"
#include "support/ScreenFixture.h"
#include "support/StockTransferRoutes.h"

#include <QStringList>
#include <QTest>

// A signed-in backend double serving three products (the last inactive) and
// the stock transfers, and the app's providers pointed at it.
class TransferFixture : public ScreenFixture
{
public:
    TransferFixture()
    {
        // Text ids, so products are addressed as "41", "42" and "43".
        products = &fx.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        products->add({{"id", "41"}, {"name", "Rice 1kg"}, {"product_code", "HSE-001"}, {"quantity", 80},
                       {"cost_price", "3800.00"}, {"is_active", true}});
        products->add({{"id", "42"}, {"name", "Bar Soap"}, {"product_code", "PER-001"}, {"quantity", 0},
                       {"cost_price", "1500.00"}, {"is_active", true}});
        products->add({{"id", "43"}, {"name", "Old Stock"}, {"product_code", "OLD-001"}, {"quantity", 5},
                       {"cost_price", "100.00"}, {"is_active", false}});
        // The routes return the transfers store, which is kept for tests that add records
        // directly.
        transfers = &installStockTransferRoutes(fx.backend);
    }
    // Lets running requests settle before the client goes.
    ~TransferFixture()
    {
        closeDialogs();
        settle("TransferFixture: requests still running at the end of the test", [this] { return idle(); });
    }

    StockTransferService &service() { return fx.container.read(stockTransferServiceProvider); }
    TransferListNotifier &list() { return fx.container.read(transferListProvider); }

    Json seed(const Json &members) { return addStockTransfer(fx.backend, members); }

    // Each GET "/stock-transfers/" query as "key=value&...".
    QStringList listQueries() const { return queriesOf(QStringLiteral("/stock-transfers/")); }

    // The product names of the list's data, or "(loading)" / "(error)".
    QStringList listedNames()
    {
        // Loading is checked before error, so a loading state reads as "(loading)" whatever else
        // it holds.
        const TransferListValue &value = list().state();
        if (value.isLoading())
            return {QStringLiteral("(loading)")};
        if (value.hasError())
            return {QStringLiteral("(error)")};
        QStringList names;
        for (const StockTransfer &transfer : value.value())
            names << transfer.productName;
        return names;
    }

    CollectionStore *products = nullptr;
    CollectionStore *transfers = nullptr;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        // exists is checked first so that polling for idle never creates a provider the test did
        // not use.
        if (c.exists(transferListProvider) && c.read(transferListProvider).state().isLoading())
            return false;
        if (c.exists(productListProvider) && c.read(productListProvider).state().isLoading)
            return false;
        return true;
    }
};
