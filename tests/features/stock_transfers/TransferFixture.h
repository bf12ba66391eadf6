#pragma once

#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Json.h"
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/SnackBar.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/stock_transfers/providers/StockTransferProviders.h"
#include "support/Await.h"
#include "support/SignedInBackend.h"
#include "support/StockTransferRoutes.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A signed-in backend double serving three products (the last inactive) and
// the stock transfers, and the app's providers pointed at it.
class TransferFixture
{
public:
    TransferFixture()
    {
        products = &fx.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        products->add({{"id", "41"}, {"name", "Rice 1kg"}, {"product_code", "HSE-001"}, {"quantity", 80},
                       {"cost_price", "3800.00"}, {"is_active", true}});
        products->add({{"id", "42"}, {"name", "Bar Soap"}, {"product_code", "PER-001"}, {"quantity", 0},
                       {"cost_price", "1500.00"}, {"is_active", true}});
        products->add({{"id", "43"}, {"name", "Old Stock"}, {"product_code", "OLD-001"}, {"quantity", 5},
                       {"cost_price", "100.00"}, {"is_active", false}});
        transfers = &installStockTransferRoutes(fx.backend);
    }
    // Lets running requests settle before the client goes.
    ~TransferFixture()
    {
        for (ModalOverlay *overlay : window ? ModalOverlay::openOverlays(window.get()) : QList<ModalOverlay *>{})
            overlay->done(ModalOverlay::noAnswer);
        window.reset();
        fx.backend.releaseHeldRequests();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qWarning("TransferFixture: requests still running at the end of the test");
    }

    StockTransferService &service() { return fx.container.read(stockTransferServiceProvider); }
    TransferListNotifier &list() { return fx.container.read(transferListProvider); }

    Json seed(const Json &members) { return addStockTransfer(fx.backend, members); }

    // Each GET "/stock-transfers/" query as "key=value&...".
    QStringList listQueries() const
    {
        QStringList queries;
        for (const auto &request : fx.backend.requests("GET", "/stock-transfers/")) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            queries << items.join(QLatin1Char('&'));
        }
        return queries;
    }

    // The product names of the list's data, or "(loading)" / "(error)".
    QStringList listedNames()
    {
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

    // The dialog open over the window, if any.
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
    CollectionStore *products = nullptr;
    CollectionStore *transfers = nullptr;
    std::unique_ptr<QWidget> window;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        if (c.exists(transferListProvider) && c.read(transferListProvider).state().isLoading())
            return false;
        if (c.exists(productListProvider) && c.read(productListProvider).state().isLoading)
            return false;
        return true;
    }
};
