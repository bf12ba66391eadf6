#pragma once

#include "RouteContext.h"

#include <optional>
#include <vector>

// The backend double's routes: a method and a path pattern to a handler. The
// route with the most literal segments wins ("/sales/dashboard-stats/" over
// "/sales/:id/"); between equals the later registration wins, so a test can
// replace a standard route.
class BackendRouteTable
{
public:
    struct Route
    {
        RoutePattern pattern;
        RouteHandler handler;
        RouteAccess access;
    };
    struct Match
    {
        const Route *route;
        RouteParams params;
    };

    void add(const QString &method, const QString &path, RouteHandler handler, RouteAccess access);
    std::optional<Match> find(const QString &method, const QString &path) const;
    // True when some route serves the path with another method (405).
    bool knowsPath(const QString &path) const;

private:
    std::vector<Route> m_routes;
};
