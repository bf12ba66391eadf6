/*
 * Builds an AppRouter whose four top-level routes start at "/start", with the sale and basket
 * pages made by the caller's factories and the others as plain labels, then forwards every
 * navigation call and query to that router. The router must exist before any other member is used.
 */
#include "SaleScreenHost.h"

#include "core/routing/AppRouter.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

// Captures the raw pointer, so callers pass string literals that outlive every build of the page.
PageBuilder label(const char *text)
{
    // Ignores the router state, so each build makes a new label with the same text.
    return [text](const RouterState &) { return new QLabel(QString::fromLatin1(text)); };
}

} // namespace

SaleScreenHost::SaleScreenHost(ScreenFactory sale, ScreenFactory basket)
{
    RouterConfig config;
    config.initialLocation = QStringLiteral("/start");
    // "history" has no leading slash and sits under "/sale", which the sale tests reach as
    // "/sale/history".
    config.routes = {
        Route{.path = "/start", .name = "start", .builder = label("start")},
        Route{.path = "/sale",
              .name = "sale",
              .builder = [sale](const RouterState &) { return sale(); },
              .routes = {Route{.path = "history", .name = "sale-history", .builder = label("history")}}},
        Route{.path = "/basket", .name = "basket", .builder = [basket](const RouterState &) { return basket(); }},
        Route{.path = "/payment", .name = "payment", .builder = label("payment")},
    };
    // Destroyed through the defaulted destructor defined below, where AppRouter is a complete
    // type, as std::unique_ptr needs.
    m_router = std::make_unique<AppRouter>(config);
}

SaleScreenHost::~SaleScreenHost() = default;

QWidget *SaleScreenHost::rootWidget() const
{
    return m_router->rootWidget();
}

void SaleScreenHost::go(const QString &location)
{
    m_router->go(location);
}

void SaleScreenHost::push(const QString &location)
{
    m_router->push(location);
}

void SaleScreenHost::pop()
{
    m_router->pop();
}

QString SaleScreenHost::location() const
{
    return m_router->location();
}

QWidget *SaleScreenHost::currentPage() const
{
    return m_router->currentPage();
}
