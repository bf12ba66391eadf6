/*
 * Defines the providers the expense feature reads through a ProviderContainer. There is one
 * service built over the API client, plus the list, the categories and a per-id expense. Each of
 * those three reads that service from the same container and is scoped to ShopData.
 */
#include "features/expenses/providers/ExpenseProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<ExpenseService> expenseServiceProvider("expenseServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<ExpenseService>(container.read(apiClientProvider));
});

const Provider<ExpenseListNotifier> expenseListProvider(
    "expenseListProvider",
    [](ProviderContainer &container) {
        return std::make_unique<ExpenseListNotifier>(container.read(expenseServiceProvider));
    },
    ProviderScope::ShopData);

const Provider<ExpenseCategoriesNotifier> expenseCategoriesProvider(
    "expenseCategoriesProvider",
    [](ProviderContainer &container) {
        return std::make_unique<ExpenseCategoriesNotifier>(container.read(expenseServiceProvider));
    },
    ProviderScope::ShopData);

const ProviderFamily<AsyncNotifier<expenses::Expense>, QString> expenseProvider(
    "expenseProvider",
    [](ProviderContainer &container, const QString &id) {
        ExpenseService &service = container.read(expenseServiceProvider);
        // The fetch lambda captures the service by reference and the id by value, so each family
        // member keeps its own id for the call the notifier makes.
        return std::make_unique<AsyncNotifier<expenses::Expense>>([&service, id] { return service.getExpense(id); });
    },
    ProviderScope::ShopData);
