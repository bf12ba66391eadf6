/*
 * Routes are kept in registration order. find scans from newest to oldest and replaces the current
 * best only on strictly more literal segments, so among equally literal matches the newest
 * registration wins.
 */
#include "BackendRouteTable.h"

void BackendRouteTable::add(const QString &method, const QString &path, RouteHandler handler, RouteAccess access)
{
    m_routes.push_back(Route{RoutePattern(method, path), std::move(handler), access});
}

std::optional<BackendRouteTable::Match> BackendRouteTable::find(const QString &method, const QString &path) const
{
    std::optional<Match> best;
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        auto params = it->pattern.match(method, path);
        // If "/sales/:id/" was added after "/sales/dashboard-stats/", the reverse scan takes ":id"
        // first with 1 literal, and then dashboard-stats with 2 literals replaces it.
        if (params && (!best || it->pattern.literalCount() > best->route->pattern.literalCount()))
            best = Match{&*it, std::move(*params)};
    }
    return best;
}

bool BackendRouteTable::knowsPath(const QString &path) const
{
    for (const auto &route : m_routes) {
        if (route.pattern.matchPath(path))
            return true;
    }
    return false;
}
