/*
 * Defines the providers for staff accounts: one UserService over the shared API client, the staff
 * list notifier, and a family of single-account details keyed by id. The list and the details are
 * ShopData-scoped. The list notifier is given a callback that drops an id's kept detail whenever
 * it updates that account.
 */
#include "features/more/providers/UserProviders.h"

#include "core/services/ApiClientProvider.h"

const Provider<UserService> userServiceProvider("userServiceProvider", [](ProviderContainer &container) {
    return std::make_unique<UserService>(container.read(apiClientProvider));
});

const Provider<UsersNotifier> usersProvider(
    "usersProvider",
    [](ProviderContainer &container) {
        // A reopened edit form must not send an account's old values back.
        auto dropDetail = [&container](const QString &id) { container.drop(userDetailProvider, id); };
        return std::make_unique<UsersNotifier>(container.read(userServiceProvider), std::move(dropDetail));
    },
    ProviderScope::ShopData);

const ProviderFamily<AsyncNotifier<UserModel>, QString> userDetailProvider(
    "userDetailProvider",
    [](ProviderContainer &container, const QString &id) {
        UserService &service = container.read(userServiceProvider);
        return std::make_unique<AsyncNotifier<UserModel>>([&service, id] { return service.getUser(id); });
    },
    ProviderScope::ShopData);
