/*
 * A small router host for the checkout tests. "/sale" shows a plain label, "/payment" shows
 * whatever screen the factory builds, and "/receipt/:id" shows a label with the id. Every other
 * method forwards to the AppRouter it owns.
 */
#include "CheckoutHost.h"

#include "core/routing/AppRouter.h"

#include <QLabel>

CheckoutHost::CheckoutHost(ScreenFactory payment)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/sale");
    config.routes = {
        Route{.path = "/sale", .name = "sale", .builder = [](const RouterState &) { return new QLabel("sale"); }},
        Route{.path = "/payment", .name = "payment", .builder = [payment](const RouterState &) { return payment(); }},
        Route{.path = "/receipt/:id",
              .name = "receipt",
              .builder = [](const RouterState &state) { return new QLabel(state.pathParameter(QStringLiteral("id")).value_or(QString())); }},
    };
    m_router = std::make_unique<AppRouter>(config);
}

// Defined here, where AppRouter is a complete type, as destroying the unique_ptr requires.
CheckoutHost::~CheckoutHost() = default;

QWidget *CheckoutHost::rootWidget() const
{
    return m_router->rootWidget();
}

void CheckoutHost::go(const QString &location)
{
    m_router->go(location);
}

void CheckoutHost::push(const QString &location)
{
    m_router->push(location);
}

void CheckoutHost::pop()
{
    m_router->pop();
}

QString CheckoutHost::location() const
{
    return m_router->location();
}

QWidget *CheckoutHost::currentPage() const
{
    return m_router->currentPage();
}
