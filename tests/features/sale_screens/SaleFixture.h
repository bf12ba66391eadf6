#pragma once

#include "core/state/ProviderContainer.h"
#include "core/widgets/LazyGridView.h"
#include "features/sale/providers/CartNotifier.h"
#include "features/sale/providers/SaleProviders.h"
#include "features/sale/screens/BasketScreen.h"
#include "features/sale/screens/PremiumDesktopSaleScreen.h"
#include "features/sale/screens/SaleScreenParts.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "features/shared/providers/CustomerProviders.h"
#include "SaleScreenHost.h"
#include "support/CustomerRoutes.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"

#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The demo catalogue with two customers behind a signed-in admin, a basket saved in a
// preferences file of its own, and a 1280 x 720 window whose router shows
// the till at "/sale" and the basket screen at "/basket".
class SaleFixture
{
public:
    SaleFixture()
    {
        seedDemoData(fx.backend);
        useTwoCustomers();
        preferences = std::make_shared<QSettings>(dir.filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        fx.container.overrideWith(pos::cartProvider, [this](ProviderContainer &) {
            return std::make_unique<pos::CartNotifier>(fx.shopId(), preferences);
        });
        fx.container.overrideWith(currentSaleProvider, [this](ProviderContainer &c) {
            return std::make_unique<CurrentSaleNotifier>(c.read(saleServiceProvider), c, preferences);
        });
        host = std::make_unique<SaleScreenHost>([this] { return new PremiumDesktopSaleScreen(fx.container); },
                                                [this] { return new BasketScreen(fx.container); });
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(host->rootWidget());
        window.resize(1280, 720);
        window.show();
        window.activateWindow(); // focus changes commit quantity edits
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("SaleFixture: the window did not become active");
    }

    // The selector tests read the customer list whole: two plain customers
    // instead of the demo's customer book.
    void useTwoCustomers()
    {
        customerStore().clear();
        addCustomer(fx.backend, {{"name", "Grace Namutebi"}, {"phone", "+256700111222"}});
        addCustomer(fx.backend, {{"name", "Okello Traders"}, {"phone", "+256772333444"}});
    }

    // Lets the requests a screen started settle before the backend client
    // goes: a reply still open when its client is destroyed is freed twice.
    ~SaleFixture()
    {
        host.reset();
        fx.backend.releaseHeldRequests();
        if (!QTest::qWaitFor([this] { return idle(); }, 10000))
            qWarning("SaleFixture: requests still running at the end of the test");
    }

    PremiumDesktopSaleScreen *openSale()
    {
        host->go(QStringLiteral("/sale"));
        return qobject_cast<PremiumDesktopSaleScreen *>(host->currentPage());
    }

    // Shows the open till again, as closing the page above it does.
    void showTillAgain()
    {
        host->push(QStringLiteral("/sale/history"));
        host->pop();
    }

    BasketScreen *openBasket()
    {
        host->go(QStringLiteral("/basket"));
        return qobject_cast<BasketScreen *>(host->currentPage());
    }

    // A basket as the preferences hold it, restored when the basket is first read.
    void saveBasket(const Json &basket)
    {
        preferences->setValue(QLatin1String(pos::CartNotifier::storageKey), QString::fromUtf8(json::dump(basket)));
        preferences->setValue(QLatin1String(pos::CartNotifier::shopKey), fx.shopId());
        preferences->sync();
    }

    QString savedBasketText() const
    {
        return preferences->value(QLatin1String(pos::CartNotifier::storageKey)).toString();
    }

    pos::CartNotifier &cart() { return fx.container.read(pos::cartProvider); }
    CurrentSaleNotifier &checkout() { return fx.container.read(currentSaleProvider); }

    // Sends the basket as the checkout does, paid by card; the recorded sale or none.
    std::optional<SaleModel> sellBasket()
    {
        const pos::CartState basket = cart().state();
        QList<SaleItemModel> items;
        for (const pos::CartItem &item : basket.items)
            items.append(item.toSaleItemModel());
        checkout().setPaymentMethod(PaymentMethod::card);
        checkout().setAmountPaid(basket.total());
        return testing::await(checkout().processSale(items, basket.globalDiscountAmount(), basket.total()));
    }

    ProductListNotifier &list() { return fx.container.read(productListProvider); }
    CollectionStore &productStore() { return fx.backend.collection(QStringLiteral("/products/")); }
    CollectionStore &categoryStore() { return fx.backend.collection(QStringLiteral("/categories/")); }
    CollectionStore &customerStore() { return fx.backend.collection(QStringLiteral("/customers/")); }

    // Adds a product with the stock and price, and gives its id.
    QString addProduct(const QString &name, qint64 stock, const char *price = "1000.00")
    {
        const Json created = productStore().add({{"product_code", json::toStd(name.left(3).toUpper())},
                                                 {"name", json::toStd(name)},
                                                 {"selling_price", price},
                                                 {"quantity", stock},
                                                 {"low_stock_alert", 10},
                                                 {"is_active", true}});
        return json::displayText(created["id"]);
    }

    ProductModel product(const QString &id) { return ProductModel::fromJson(*productStore().get(id)); }

    // Puts a stored product into the basket with the quantity.
    void putInBasket(const QString &id, qint64 quantity)
    {
        cart().addProduct(product(id));
        cart().setQuantity(id, quantity);
    }

    qint64 basketQuantity(const QString &id)
    {
        for (const pos::CartItem &item : cart().state().items) {
            if (item.product.id == id)
                return item.quantity;
        }
        return 0;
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

    static QList<sale_detail::PremiumProductCard *> cardsOf(PremiumDesktopSaleScreen *screen)
    {
        QList<sale_detail::PremiumProductCard *> cards;
        for (QWidget *cell : screen->grid()->visibleCells()) {
            if (auto *card = qobject_cast<sale_detail::PremiumProductCard *>(cell))
                cards.append(card);
        }
        return cards;
    }

    static sale_detail::PremiumProductCard *cardNamed(PremiumDesktopSaleScreen *screen, const QString &name)
    {
        for (auto *card : cardsOf(screen)) {
            if (card->product().name == name)
                return card;
        }
        return nullptr;
    }

    static QStringList cardNames(PremiumDesktopSaleScreen *screen)
    {
        QStringList names;
        for (auto *card : cardsOf(screen))
            names << card->product().name;
        return names;
    }

    static void tap(QWidget *card)
    {
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    }

    QTemporaryDir dir;
    SignedInBackend fx;
    std::shared_ptr<QSettings> preferences;
    QWidget window;
    std::unique_ptr<SaleScreenHost> host;

private:
    bool idle()
    {
        ProviderContainer &c = fx.container;
        if (c.exists(productListProvider) && c.read(productListProvider).state().isLoading)
            return false;
        if (c.exists(categoriesProvider) && c.read(categoriesProvider).value().isLoading())
            return false;
        if (c.exists(activeCustomersProvider) && c.read(activeCustomersProvider).value().isLoading())
            return false;
        return true;
    }
};
