/*
 * Builds a router whose only top-level route is the inventory list at "/inventory", with three
 * child routes whose pages come from the caller's factories, and forwards navigation and queries
 * to it. Each child's builder reads the "id" path parameter and hands it to its factory. The
 * router is created once in the constructor and owned through a unique_ptr for the host's whole
 * lifetime, so every forwarding method relies on it being set.
 */
#include "ScreenHost.h"

#include "core/routing/AppRouter.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

Route child(const char *path, const char *name, ScreenHost::ScreenFactory factory)
{
    // The factory is captured by value, so the route keeps its own copy after the constructor
    // returns. A location without an id gives the factory an empty QString rather than failing.
    return Route{.path = path, .name = name, .builder = [factory](const RouterState &state) {
                     return factory(state.pathParameter(QStringLiteral("id")).value_or(QString()));
                 }};
}

} // namespace

ScreenHost::ScreenHost(ScreenFactory detail, ScreenFactory edit, ScreenFactory receive)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/inventory");
    config.routes = {Route{.path = "/inventory",
                           .name = "inventory",
                           .builder = [](const RouterState &) { return new QLabel(QStringLiteral("inventory list")); },
                           .routes = {child("detail/:id", "product-detail", std::move(detail)),
                                      child("edit/:id", "edit-product", std::move(edit)),
                                      child("receive/:id", "receive-stock", std::move(receive))}}};
    m_router = std::make_unique<AppRouter>(config);
}

ScreenHost::~ScreenHost() = default;

QWidget *ScreenHost::rootWidget() const
{
    return m_router->rootWidget();
}

void ScreenHost::go(const QString &location)
{
    m_router->go(location);
}

void ScreenHost::push(const QString &location)
{
    m_router->push(location);
}

QString ScreenHost::location() const
{
    return m_router->location();
}

QWidget *ScreenHost::currentPage() const
{
    return m_router->currentPage();
}
