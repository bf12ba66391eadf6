/*
 * Builds a router for the customer screens and owns it, so tests can drive navigation without
 * including the router's headers. The constructor wires each route to a screen built on demand
 * from the shared provider container. Every other method forwards straight to the router. The
 * route builders capture the container by reference, so the container must outlive the host.
 */
#include "CustomerScreenHost.h"

#include "core/routing/AppRouter.h"
#include "features/customers/screens/AddCustomerScreen.h"
#include "features/customers/screens/AddEditCustomerScreen.h"
#include "features/customers/screens/CustomerDetailScreen.h"
#include "features/customers/screens/CustomerPaymentsScreen.h"
#include "features/customers/screens/CustomersScreen.h"

#include <QLabel>

CustomerScreenHost::CustomerScreenHost(ProviderContainer &container)
{
    RouterConfig config;
    // The start route is a plain label, so no customer screen or provider is built until a test
    // navigates away from it.
    config.initialLocation = QStringLiteral("/start");
    config.routes = {
        Route{.path = "/start", .name = "start",
              .builder = [](const RouterState &) { return new QLabel(QStringLiteral("start")); }},
        Route{.path = "/customers", .name = "customers",
              .builder = [&container](const RouterState &) { return new CustomersScreen(container); }},
        Route{.path = "/customers/add", .name = "add-customer",
              .builder = [&container](const RouterState &) { return new AddCustomerScreen(container); }},
        Route{.path = "/customers/edit/:id", .name = "edit-customer",
              .builder = [&container](const RouterState &state) {
                  // A missing id becomes an empty string rather than stopping the build, so the
                  // screen always gets a value.
                  return new AddEditCustomerScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                                   container);
              }},
        Route{.path = "/customers/detail/:id", .name = "customer-detail",
              .builder = [&container](const RouterState &state) {
                  return new CustomerDetailScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                                  container);
              },
              .routes = {Route{.path = "payments", .name = "customer-payments",
                               .builder = [&container](const RouterState &state) {
                                   // The nested payments route reads the same "id" path parameter
                                   // as its parent detail route. A missing "name" query parameter
                                   // falls back to "Customer".
                                   return new CustomerPaymentsScreen(
                                       state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                       state.queryParameter(QStringLiteral("name")).value_or(QStringLiteral("Customer")),
                                       container);
                               }}}},
    };
    // The router is created only after the full route table is in place.
    m_router = std::make_unique<AppRouter>(config);
}

// Defaulted here rather than in the header because AppRouter is only forward-declared there, and
// unique_ptr needs the complete type where it is destroyed.
CustomerScreenHost::~CustomerScreenHost() = default;

QWidget *CustomerScreenHost::rootWidget() const
{
    return m_router->rootWidget();
}

void CustomerScreenHost::go(const QString &location)
{
    m_router->go(location);
}

void CustomerScreenHost::push(const QString &location)
{
    m_router->push(location);
}

void CustomerScreenHost::pop()
{
    m_router->pop();
}

QString CustomerScreenHost::location() const
{
    return m_router->location();
}

QWidget *CustomerScreenHost::currentPage() const
{
    return m_router->currentPage();
}
