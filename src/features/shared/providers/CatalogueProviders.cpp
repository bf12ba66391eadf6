/*
 * Registers the product, category and unit services and the holders built on them. Each service
 * provider reads the shared API client and gets no scope argument. The list and single-product
 * holders use ShopData scope and fetch through the service they read from the container.
 */
#include "features/shared/providers/CatalogueProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<ProductService> productServiceProvider("productServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<ProductService>(container.read(apiClientProvider));
});

const Provider<ProductListNotifier> productListProvider(
    "productListProvider",
    [](ProviderContainer &container) {
        return std::make_unique<ProductListNotifier>(container.read(productServiceProvider));
    },
    ProviderScope::ShopData);

// One holder per product id. The id is captured by value, so each holder fetches only its own
// product.
const ProviderFamily<AsyncNotifier<ProductModel>, QString> productProvider(
    "productProvider", [](ProviderContainer &container, const QString &id) {
        ProductService &service = container.read(productServiceProvider);
        return std::make_unique<AsyncNotifier<ProductModel>>([&service, id] { return service.getProduct(id); });
    },
    ProviderScope::ShopData);

const Provider<CategoryService> categoryServiceProvider("categoryServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<CategoryService>(container.read(apiClientProvider));
});

// The lambda only calls the service's fetch, so reading the service once here serves every load
// the holder makes.
const Provider<AsyncNotifier<QList<CategoryModel>>> categoriesProvider(
    "categoriesProvider", [](ProviderContainer &container) {
        CategoryService &service = container.read(categoryServiceProvider);
        return std::make_unique<AsyncNotifier<QList<CategoryModel>>>([&service] { return service.getCategories(); });
    },
    ProviderScope::ShopData);

const Provider<UnitService> unitServiceProvider("unitServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<UnitService>(container.read(apiClientProvider));
});

const Provider<AsyncNotifier<QList<UnitModel>>> unitsProvider(
    "unitsProvider",
    [](ProviderContainer &container) {
        UnitService &service = container.read(unitServiceProvider);
        return std::make_unique<AsyncNotifier<QList<UnitModel>>>([&service] { return service.getUnits(); });
    },
    ProviderScope::ShopData);
