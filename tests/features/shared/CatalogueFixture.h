#pragma once

#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/services/SecureStorageService.h"
#include "core/state/PagedList.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/ErrorMessages.h"
#include "features/shared/providers/CatalogueProviders.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/DemoData.h"
#include "support/FakeStorage.h"

#include <QStringList>

// The demo catalogue served by the backend double (no sign-in needed) and a
// container whose catalogue providers talk to it over real HTTP.
class CatalogueFixture
{
public:
    CatalogueFixture()
    {
        seedDemoData(backend);
        backend.setAuthRequired(false);
        if (!backend.start())
            qFatal("the backend double could not listen");
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        container.overrideWith(secureStorageServiceProvider, [](ProviderContainer &) {
            return std::make_unique<SecureStorageService>(std::make_shared<FakeStorage>());
        });
    }
    ~CatalogueFixture() { container.reset(); }

    ProductService &products() { return container.read(productServiceProvider); }
    CategoryService &categories() { return container.read(categoryServiceProvider); }
    UnitService &units() { return container.read(unitServiceProvider); }
    ProductListNotifier &list() { return container.read(productListProvider); }
    CollectionStore &productStore() { return backend.collection(QStringLiteral("/products/")); }

    // Replaces the demo products with count numbered ones ("P1", "P2", ...).
    void seedProducts(int count)
    {
        productStore().clear();
        for (int i = 1; i <= count; ++i) {
            productStore().add({{"product_code", "P" + std::to_string(i)},
                                {"name", "Product " + std::to_string(i)},
                                {"selling_price", "1000.00"},
                                {"quantity", i},
                                {"low_stock_alert", 5}});
        }
    }

    // The query of a recorded request as "key=value&..." in the order sent.
    static QString queryText(const RecordedRequest &request)
    {
        QStringList items;
        for (const auto &[key, value] : request.query)
            items << key + QLatin1Char('=') + value;
        return items.join(QLatin1Char('&'));
    }

    // The text form of what a task threw, or "no failure".
    template<class T>
    static QString failureOf(QCoro::Task<T> task)
    {
        try {
            testing::await(std::move(task));
        } catch (const std::exception &e) {
            return errorText(e);
        }
        return QStringLiteral("no failure");
    }

    static QStringList namesOf(const QList<ProductModel> &products)
    {
        QStringList names;
        for (const auto &product : products)
            names << product.name;
        return names;
    }

    static QStringList namesOf(const PagedList<ProductModel> &products) { return namesOf(products.toList()); }

    BackendDouble backend;
    ProviderContainer container;
};
