#pragma once

#include "core/routing/Route.h"

#include <QStringList>

#include <optional>
#include <vector>

// The routes of a RouterConfig flattened into nodes with their full patterns,
// parents before children, in the order they were given.
class RouteTable
{
public:
    struct Node
    {
        const Route *route = nullptr;
        QStringList segments; // full pattern, e.g. {"inventory", "detail", ":id"}
        int parent = -1;      // -1 at a top-level or branch route
        int branch = -1;      // -1 outside the shell
    };

    struct Match
    {
        int node = -1;
        PathParameters parameters;
    };

    explicit RouteTable(RouterConfig config); // throws std::invalid_argument on a malformed table
    RouteTable(const RouteTable &) = delete;
    RouteTable &operator=(const RouteTable &) = delete;

    const RouterConfig &config() const { return m_config; }
    const Node &node(int index) const { return m_nodes.at(index); }
    QString fullPath(int index) const;

    std::optional<Match> match(const QStringList &pathSegments) const;
    // The node and its ancestors, outermost first.
    std::vector<int> chain(int index) const;
    int findByName(const QString &name) const; // -1 when unknown

    const ShellRoute *shell() const { return m_shell; }
    int branchCount() const;
    QString branchInitialLocation(int branch) const;

private:
    void add(const Route &route, const QStringList &parentSegments, int parent, int branch);

    RouterConfig m_config;
    const ShellRoute *m_shell = nullptr;
    std::vector<Node> m_nodes;
};
