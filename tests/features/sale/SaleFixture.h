/*
 * Builds one test's whole setting for the sale feature: a signed-in backend double with sale
 * routes and a seven-product catalogue, the shop's local database and offline queue, and a
 * container whose notification service uses the fixture's own preferences file. Tests drive the
 * app's SaleService and CurrentSaleNotifier through it, then inspect the backend's recorded POSTs,
 * the local sales tables and the pending queue. Members are built in declaration order, so the
 * store exists before the preferences path is taken from it. The destructor body stops any replay
 * pass before those members are destroyed.
 */
#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/services/NotificationServiceProvider.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/OfflineSyncService.h"
#include "core/utils/AppDurations.h"
#include "core/utils/AppLogger.h"
#include "core/utils/ErrorMessages.h"
#include "features/sale/providers/SaleProviders.h"
#include "support/Await.h"
#include "support/FakeConnectivity.h"
#include "support/SaleRoutes.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"

#include <QDir>
#include <QSettings>
#include <QTest>

// A signed-in backend double recording sales against a few products, the
// shop's local store and queue, fake connectivity (online until told), and a
// checkout over a preferences file of its own.
struct SaleFixture
{
    SaleFixture()
    {
        // A zero replay pause keeps replay passes from waiting between requests, so awaited passes
        // finish quickly.
        AppDurations::current().replayPause = std::chrono::milliseconds(0);
        AppLogger::setLineWriter([](const QString &) {}); // failures are logged on purpose here
        // The database and queue must be open for this shop before any sale is created or
        // replayed.
        DatabaseHelper::instance().initializeForShop(net.shopId());
        OfflineQueueService::instance().initialize();
        // The pointer to the sale collection lets tests count what the backend recorded.
        sales = &installSaleRoutes(net.backend);
        products = &net.backend.addCollection(QStringLiteral("/products/"), CollectionStore::IdKind::Text);
        // Each product is given a stock of 1000.
        for (const auto &[id, name, price] : catalogue())
            products->add(Json{{"id", id}, {"name", name}, {"product_code", id}, {"selling_price", price},
                               {"quantity", 1000}});
        // The shared pointer is copied into the lambda, so the settings stay alive for every
        // service the override builds, and notifications use the same file as the checkout.
        auto notifications = this->preferences;
        net.container.overrideWith(notificationServiceProvider, [notifications](ProviderContainer &) {
            return std::make_unique<NotificationService>(notifications);
        });
    }

    ~SaleFixture()
    {
        AppLogger::setLineWriter({});
        // A replay pass must not outlive the client and store it uses.
        auto &sync = OfflineSyncService::instance();
        // Members such as net and store are destroyed only after this body returns, so waiting
        // here, for up to ten seconds, keeps them alive until the pass has finished.
        sync.dispose();
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
    }

    // Ids, names and prices are kept as text, with prices in the backend's decimal form.
    struct CatalogueEntry
    {
        const char *id;
        const char *name;
        const char *price;
    };
    static std::vector<CatalogueEntry> catalogue()
    {
        return {{"p1", "Rice 1kg", "200.00"},     {"p2", "Bar Soap", "50.00"},   {"p3", "Cooking Oil", "9500.00"},
                {"p4", "Sugar 1kg", "1000.00"},   {"p5", "Tea Leaves", "300.30"}, {"p6", "Milk 1L", "600.60"},
                {"p7", "Matches", "1500.00"}};
    }

    // A sale line of quantity 1 at the product's price, discounted by percent.
    static SaleItemModel line(const QString &productId, double percent = 0.0, qint64 quantity = 1)
    {
        // Looks the id up in the catalogue; an id that isn't there aborts the test through qFatal.
        for (const auto &entry : catalogue()) {
            if (productId != QLatin1String(entry.id))
                continue;
            SaleItemModel item;
            item.productId = productId;
            item.productName = QString::fromLatin1(entry.name);
            item.productSku = productId.toUpper();
            item.quantity = quantity;
            item.unitPrice = QString::fromLatin1(entry.price).toDouble();
            // For example, line("p1", 10, 2) gives a unit price of 200, a subtotal of 400, a
            // discount amount of 40 and a total of 360.
            item.subtotal = item.unitPrice * double(quantity);
            item.discount = percent;
            item.discountAmount = item.subtotal * percent / 100.0;
            item.total = item.subtotal - item.discountAmount;
            return item;
        }
        qFatal("no product %s", qPrintable(productId));
    }

    static double totalOf(const QList<SaleItemModel> &items, double discount = 0.0)
    {
        // Starting from minus the sale-level discount subtracts it once, so lines of 180 and 50
        // with a discount of 23 give 207.
        double total = -discount;
        for (const SaleItemModel &item : items)
            total += item.total;
        return total;
    }

    SaleService &service() { return net.container.read(saleServiceProvider); }
    // The checkout is created on first use and then reused, so a test sees one checkout. It reads
    // the same preferences file as the notification service.
    CurrentSaleNotifier &checkout()
    {
        if (!m_checkout)
            m_checkout = std::make_unique<CurrentSaleNotifier>(service(), net.container, preferences);
        return *m_checkout;
    }
    NotificationService &notifications() { return net.container.read(notificationServiceProvider); }

    void setPrice(const QString &productId, const char *price)
    {
        products->update(productId, Json{{"selling_price", price}}, true);
    }

    // One replay pass of the queue through the app's client.
    void replay()
    {
        auto &sync = OfflineSyncService::instance();
        // The singleton is initialized only once per fixture; later calls just run another pass.
        if (!m_syncStarted) {
            // Its start-up check fails, so the only pass is the one run here.
            connectivity.fake.setFailing(true);
            sync.initialize(net.client(), net.secureStorage());
            connectivity.fake.setFailing(false);
            m_syncStarted = true;
        }
        (void)QTest::qWaitFor([&] { return !sync.isSyncing(); }, 10000);
        testing::await(sync.syncOfflineQueue());
    }

    QList<RecordedRequest> salePosts() const { return net.backend.requests("POST", "/sales/"); }
    // Holds one entry per recorded sale POST, in the order that salePosts returns them.
    QStringList requestIds() const
    {
        QStringList ids;
        for (const RecordedRequest &request : salePosts())
            ids << json::stringOr(request.json(), "client_request_id");
        return ids;
    }

    std::vector<QVariantMap> localSales() { return DatabaseHelper::instance().database().query("SELECT * FROM sales"); }
    std::vector<QVariantMap> localLines()
    {
        return DatabaseHelper::instance().database().query("SELECT * FROM sale_items ORDER BY rowid");
    }
    std::vector<QueuedRequest> queued() { return OfflineQueueService::instance().getPendingRequests(); }

    ScopedDurations durations;
    ScopedStore store;
    // Starts online over wifi; tests set the kinds to none to take the shop offline.
    ScopedFakeConnectivity connectivity{{QStringLiteral("wifi")}};
    SignedInBackend net;
    // It is declared after store, whose root gives its path, so the file belongs to the test's own
    // store.
    std::shared_ptr<QSettings> preferences =
        std::make_shared<QSettings>(QDir(store.root()).filePath("preferences.ini"), QSettings::IniFormat);
    CollectionStore *sales = nullptr;
    CollectionStore *products = nullptr;

private:
    std::unique_ptr<CurrentSaleNotifier> m_checkout;
    // Set once replay has initialized the sync service.
    bool m_syncStarted = false;
};

// The user text of the task's failure, or "(no failure)".
template<class T>
QString failureText(QCoro::Task<T> task)
{
    try {
        testing::await(std::move(task));
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    }
    return QStringLiteral("(no failure)");
}

inline QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

// A JSON value as compact text, for comparisons that show both sides.
inline QString textOf(const Json &value)
{
    return QString::fromUtf8(json::dump(value));
}
