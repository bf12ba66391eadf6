/*
 * Builds a router holding only the staff routes and starting at the user list. Each route's
 * builder makes a new screen over the given container: the add route passes no id and the edit
 * route passes its :id path parameter. The other methods only forward to the router.
 */
#include "StaffScreenHost.h"

#include "core/routing/AppRouter.h"
#include "features/more/screens/AddEditUserScreen.h"
#include "features/more/screens/UserListScreen.h"

#include <QStackedWidget>

StaffScreenHost::StaffScreenHost(ProviderContainer &container)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/more/users");
    config.routes = {
        Route{.path = "/more/users", .name = "users",
              .builder = [&container](const RouterState &) { return new UserListScreen(container); },
              .routes = {Route{.path = "add", .name = "add-user",
                               .builder = [&container](const RouterState &) {
                                   // No id gives the form for a new account.
                                   return new AddEditUserScreen(std::nullopt, container);
                               }},
                         Route{.path = ":id/edit", .name = "edit-user",
                               .builder = [&container](const RouterState &state) {
                                   return new AddEditUserScreen(state.pathParameter(QStringLiteral("id")), container);
                               }}}},
    };
    m_router = std::make_unique<AppRouter>(config);
}

// Defaulted here, where AppRouter is a complete type, so the unique_ptr can delete the type the
// header only declares.
StaffScreenHost::~StaffScreenHost() = default;

QWidget *StaffScreenHost::rootWidget() const
{
    return m_router->rootWidget();
}

void StaffScreenHost::go(const QString &location)
{
    m_router->go(location);
}

void StaffScreenHost::push(const QString &location)
{
    m_router->push(location);
}

QString StaffScreenHost::location() const
{
    return m_router->location();
}

QWidget *StaffScreenHost::currentPage() const
{
    return m_router->currentPage();
}
