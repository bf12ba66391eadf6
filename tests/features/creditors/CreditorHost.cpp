/*
 * Builds the router that the creditor tests navigate. Its routes are a start label, the list, the
 * creditor detail and the customer detail screens built over the shared ProviderContainer, and
 * plain labels for the receipt and edit-customer locations. Every public method forwards to the
 * router, which the host owns through a unique_ptr.
 */
#include "CreditorHost.h"

#include "core/routing/AppRouter.h"
#include "features/creditors/screens/CreditorDetailScreen.h"
#include "features/creditors/screens/CreditorsScreen.h"
#include "features/customers/screens/CustomerDetailScreen.h"

#include <QLabel>

namespace {

// The label shows the location it was opened at, so tests can see where navigation landed.
Route label(const char *path, const char *name)
{
    return Route{.path = path, .name = name,
                 .builder = [](const RouterState &state) { return new QLabel(state.location); }};
}

} // namespace

CreditorHost::CreditorHost(ProviderContainer &container)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/start");
    config.routes = {
        label("/start", "start"),
        Route{.path = "/creditors", .name = "creditors",
              .builder = [&container](const RouterState &) { return new CreditorsScreen(container); }},
        Route{.path = "/creditors/:id", .name = "creditor-detail",
              .builder = [&container](const RouterState &state) {
                  // A missing id becomes an empty QString rather than failing the build.
                  return new CreditorDetailScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                                  container);
              }},
        Route{.path = "/customers/detail/:id", .name = "customer-detail",
              .builder = [&container](const RouterState &state) {
                  return new CustomerDetailScreen(state.pathParameter(QStringLiteral("id")).value_or(QString()),
                                                  container);
              }},
        label("/receipt/:id", "receipt"),
        label("/customers/edit/:id", "edit-customer"),
    };
    m_router = std::make_unique<AppRouter>(config);
}

// Defined here, where AppRouter is a complete type, because unique_ptr needs that to delete an
// object whose type the header only declares.
CreditorHost::~CreditorHost() = default;

QWidget *CreditorHost::rootWidget() const
{
    return m_router->rootWidget();
}

void CreditorHost::go(const QString &location)
{
    m_router->go(location);
}

void CreditorHost::push(const QString &location)
{
    m_router->push(location);
}

void CreditorHost::pop()
{
    m_router->pop();
}

QString CreditorHost::location() const
{
    return m_router->location();
}

QWidget *CreditorHost::currentPage() const
{
    return m_router->currentPage();
}
