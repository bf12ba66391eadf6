/*
 * Flattens the configured routes into a node list with full segment patterns, and answers matches,
 * ancestor chains and name lookups against it. The constructor walks the entries in order: plain
 * routes go in with branch -1, and the shell's branch routes go in with their branch index. add
 * recurses so each parent sits before its children. Nodes and m_shell point into m_config, which
 * this table owns, so copying is deleted. match returns the first node in that order whose pattern
 * fits.
 */
#include "core/routing/RouteTable.h"

#include <QUrl>

#include <stdexcept>

namespace {

bool isParameter(const QString &segment)
{
    return segment.startsWith(QLatin1Char(':'));
}

void fail(const QString &message)
{
    throw std::invalid_argument(message.toStdString());
}

} // namespace

RouteTable::RouteTable(RouterConfig config)
    : m_config(std::move(config))
{
    for (const RouteEntry &entry : m_config.routes) {
        if (const auto *route = std::get_if<Route>(&entry)) {
            add(*route, {}, -1, -1);
            continue;
        }
        // A second ShellRoute entry throws; the one kept is read only through m_shell.
        if (m_shell)
            fail(QStringLiteral("Only one shell route is supported"));
        m_shell = &std::get<ShellRoute>(entry);
        for (int b = 0; b < int(m_shell->branches.size()); ++b) {
            if (m_shell->branches[b].routes.empty())
                fail(QStringLiteral("Shell branch %1 has no route").arg(b));
            for (const Route &route : m_shell->branches[b].routes)
                add(route, {}, -1, b);
        }
    }
}

void RouteTable::add(const Route &route, const QStringList &parentSegments, int parent, int branch)
{
    const bool topLevel = parent < 0;
    // A top-level route must start with "/" and a child must not; an empty path fails either way.
    if (route.path.isEmpty() || route.path.startsWith(QLatin1Char('/')) != topLevel)
        fail(QStringLiteral("Route path \"%1\" must %2 with \"/\"").arg(route.path, topLevel ? "begin" : "not begin"));
    // Names are checked against the nodes added so far, so a duplicate anywhere in the tree
    // throws.
    if (!route.name.isEmpty() && findByName(route.name) >= 0)
        fail(QStringLiteral("Duplicate route name \"%1\"").arg(route.name));

    Node node{&route, parentSegments, parent, branch};
    // "detail/:id" under a parent with {"inventory"} gives {"inventory", "detail", ":id"}; empty
    // parts from doubled slashes are dropped.
    node.segments += route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    const int index = int(m_nodes.size());
    m_nodes.push_back(node);
    for (const Route &child : route.routes)
        add(child, node.segments, index, branch);
}

QString RouteTable::fullPath(int index) const
{
    return QLatin1Char('/') + node(index).segments.join(QLatin1Char('/'));
}

std::optional<RouteTable::Match> RouteTable::match(const QStringList &pathSegments) const
{
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const QStringList &pattern = m_nodes[i].segments;
        if (pattern.size() != pathSegments.size())
            continue;
        Match found{i, {}};
        bool matches = true;
        for (qsizetype s = 0; s < pattern.size() && matches; ++s) {
            // A parameter takes any non-empty segment, percent-decoded; an empty segment falls to
            // the literal comparison, which never equals ":name". Literal segments are compared as
            // given, undecoded.
            if (isParameter(pattern[s]) && !pathSegments[s].isEmpty())
                found.parameters.insert(pattern[s].mid(1), QUrl::fromPercentEncoding(pathSegments[s].toUtf8()));
            else
                matches = pattern[s] == pathSegments[s];
        }
        // The first node in table order wins, so an earlier parameter pattern shadows a later
        // literal one of the same length.
        if (matches)
            return found;
    }
    return std::nullopt;
}

std::vector<int> RouteTable::chain(int index) const
{
    std::vector<int> nodes;
    // Parent indexes lead back to -1 at a top-level or branch route; inserting at the front puts
    // the outermost first, e.g. {0, 3, 5}.
    for (int i = index; i >= 0; i = node(i).parent)
        nodes.insert(nodes.begin(), i);
    return nodes;
}

int RouteTable::findByName(const QString &name) const
{
    if (name.isEmpty())
        return -1;
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        if (m_nodes[i].route->name == name)
            return i;
    }
    return -1;
}

int RouteTable::branchCount() const
{
    return m_shell ? int(m_shell->branches.size()) : 0;
}

QString RouteTable::branchInitialLocation(int branch) const
{
    const ShellBranch &shellBranch = m_shell->branches.at(branch);
    // The fallback is the first route's path, which is absolute; m_shell must be set, and at()
    // throws std::out_of_range for a bad branch.
    return shellBranch.initialLocation.isEmpty() ? shellBranch.routes.front().path : shellBranch.initialLocation;
}
