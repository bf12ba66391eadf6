/*
 * Registers the cash-book service and holders with the provider container. The service provider
 * gets no scope argument, while the others use ShopData. The category holder's callback
 * invalidates the income and expense lists, so both are fetched again after any category write.
 */
#include "features/shared/providers/CashflowProviders.h"

#include "core/services/ApiClientProvider.h"

namespace {

using CategoryList = AsyncNotifier<QList<CashflowCategoryModel>>;

// Shared by the income and expense lists. It captures the service by reference and the type by
// value, so each list fetches only its own type.
std::unique_ptr<CategoryList> categoriesOfType(ProviderContainer &container, const QString &type)
{
    CashflowService &service = container.read(cashflowServiceProvider);
    return std::make_unique<CategoryList>([&service, type] { return service.getCategories(type); });
}

} // namespace

const Provider<CashflowService> cashflowServiceProvider("cashflowServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<CashflowService>(container.read(apiClientProvider));
});

const Provider<CashflowNotifier> cashflowNotifierProvider(
    "cashflowNotifierProvider",
    [](ProviderContainer &container) {
        return std::make_unique<CashflowNotifier>(container.read(cashflowServiceProvider));
    },
    ProviderScope::ShopData);

const Provider<CashflowCategoryNotifier> cashflowCategoryNotifierProvider(
    "cashflowCategoryNotifierProvider",
    [](ProviderContainer &container) {
        // The container is captured by pointer because the callback runs later, after each
        // successful category write.
        ProviderContainer *owner = &container;
        return std::make_unique<CashflowCategoryNotifier>(container.read(cashflowServiceProvider), [owner] {
            owner->invalidate(incomeCategoriesProvider);
            owner->invalidate(cashflowExpenseCategoriesProvider);
        });
    },
    ProviderScope::ShopData);

const Provider<CategoryList> incomeCategoriesProvider(
    "incomeCategoriesProvider",
    [](ProviderContainer &container) { return categoriesOfType(container, QStringLiteral("income")); },
    ProviderScope::ShopData);

const Provider<CategoryList> cashflowExpenseCategoriesProvider(
    "cashflowExpenseCategoriesProvider",
    [](ProviderContainer &container) { return categoriesOfType(container, QStringLiteral("expense")); },
    ProviderScope::ShopData);
