/*
 * Shared setup for the customer tests. start() turns off the backend double's auth requirement,
 * installs the customer routes and keeps their store, starts the double, points ApiConfig at it,
 * and builds a provider container whose secure storage sits on FakeStorage. start() must succeed
 * before client(), seed() or lastListQuery() are used, because the container and the store pointer
 * are empty until then. The free helpers turn an awaited task into its user-facing failure text
 * and reduce customer lists to their names.
 */
#pragma once

#include "core/services/ApiClientProvider.h"
#include "core/services/ApiConfig.h"
#include "core/services/SecureStorageService.h"
#include "core/state/PagedList.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/ErrorMessages.h"
#include "features/shared/services/CustomerService.h"
#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/CustomerRoutes.h"
#include "support/FakeStorage.h"

#include <QStringList>

#include <memory>

// The backend double with its customer book, and the app's shared client
// (with its interceptors) pointed at it.
struct CustomerFixture
{
    BackendDouble backend;
    // Stays null until start() runs, and seed() dereferences it.
    CollectionStore *customers = nullptr;
    std::unique_ptr<ProviderContainer> container;

    bool start()
    {
        backend.setAuthRequired(false);
        // The routes are installed before the double starts, so they are in place for its first
        // request.
        customers = &installCustomerRoutes(backend);
        if (!backend.start())
            return false;
        // This is set before the container exists, so nothing built from the container can see an
        // earlier address.
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        container = std::make_unique<ProviderContainer>();
        // Any read of secureStorageServiceProvider in this container gets a service over
        // FakeStorage instead of the default.
        container->overrideWith(secureStorageServiceProvider, [](ProviderContainer &) {
            return std::make_unique<SecureStorageService>(std::make_shared<FakeStorage>());
        });
        return true;
    }

    ApiClient &client() { return container->read(apiClientProvider); }

    // Customers named prefix + number, numbered from 1.
    void seed(int count, const QString &prefix = QStringLiteral("Customer "), const Json &members = Json::object())
    {
        // For example, seed(3) adds "Customer 1" to "Customer 3". Each item starts as a copy of
        // members, and the name set here replaces any name in members.
        for (int i = 1; i <= count; ++i) {
            Json item = members;
            item["name"] = json::toStd(prefix + QString::number(i));
            customers->add(item);
        }
    }

    // The query of the last GET "/customers/", as "key=value&...".
    QString lastListQuery() const
    {
        const auto request = backend.lastRequest(QStringLiteral("GET"), QStringLiteral("/customers/"));
        // "(none)" gives a readable mismatch in QCOMPARE instead of a dereference of an empty
        // result.
        if (!request)
            return QStringLiteral("(none)");
        QStringList items;
        // Pairs are joined in the order request->query yields them, and the tests' expected
        // strings depend on that order.
        for (const auto &[key, value] : request->query)
            items << key + QLatin1Char('=') + value;
        return items.join(QLatin1Char('&'));
    }
};

// The user text of the task's failure, or "(no failure)".
template<class T>
QString failureText(QCoro::Task<T> task)
{
    try {
        // Only std::exception failures are caught; getErrorMessage turns them into the text a user
        // would see.
        testing::await(std::move(task));
    } catch (const std::exception &e) {
        return getErrorMessage(e);
    }
    return QStringLiteral("(no failure)");
}

inline QStringList namesOf(const QList<CustomerModel> &customers)
{
    QStringList names;
    for (const auto &customer : customers)
        names << customer.name;
    return names;
}

inline QStringList namesOf(const PagedList<CustomerModel> &customers)
{
    return namesOf(customers.toList());
}
