/*
 * Registers the customer objects in the provider container: the service over the API client, the
 * paged list notifier, and three AsyncNotifier fetches that take their service from
 * customerServiceProvider.
 */
#include "features/shared/providers/CustomerProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<CustomerService> customerServiceProvider("customerServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<CustomerService>(container.read(apiClientProvider));
});

// The notifier starts empty and loads nothing until asked; unlike the service, it is registered in
// the ShopData scope.
const Provider<CustomerListNotifier> customerListProvider(
    "customerListProvider",
    [](ProviderContainer &container) {
        return std::make_unique<CustomerListNotifier>(container.read(customerServiceProvider));
    },
    ProviderScope::ShopData);

const Provider<AsyncNotifier<QList<CustomerModel>>> activeCustomersProvider(
    "activeCustomersProvider", [](ProviderContainer &container) {
        CustomerService &service = container.read(customerServiceProvider);
        // The fetch lambda holds a reference to the service, not a copy, and gives only isActive,
        // with no page.
        return std::make_unique<AsyncNotifier<QList<CustomerModel>>>(
            [&service] { return service.getCustomers({.isActive = true}); });
    },
    ProviderScope::ShopData);

const Provider<AsyncNotifier<QList<CustomerModel>>> customersWithCreditProvider(
    "customersWithCreditProvider", [](ProviderContainer &container) {
        CustomerService &service = container.read(customerServiceProvider);
        return std::make_unique<AsyncNotifier<QList<CustomerModel>>>(
            [&service] { return service.getCustomersWithCredit(); });
    },
    ProviderScope::ShopData);

const ProviderFamily<AsyncNotifier<CustomerModel>, QString> customerProvider(
    "customerProvider", [](ProviderContainer &container, const QString &id) {
        CustomerService &service = container.read(customerServiceProvider);
        // id is captured by value, so each family member keeps fetching its own customer.
        return std::make_unique<AsyncNotifier<CustomerModel>>([&service, id] { return service.getCustomer(id); });
    },
    ProviderScope::ShopData);
