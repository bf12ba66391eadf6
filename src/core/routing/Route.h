#pragma once

#include "core/routing/RouterState.h"

#include <QString>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QWidget;
class ShellNavigation;

// Builds the page of a route; the router owns the widget it returns.
using PageBuilder = std::function<QWidget *(const RouterState &)>;
// Answers a location to go to instead, or nothing to stay.
using RouteRedirect = std::function<std::optional<QString>(const RouterState &)>;
// Builds the frame around the branches: it must place `branches` (the stack
// that shows the current branch's page) in its layout, and may keep `shell`
// to read the current branch and switch branches.
using ShellBuilder = std::function<QWidget *(ShellNavigation &shell, QWidget *branches)>;

// One route. A top-level path begins with "/"; a child's path is relative to
// its parent's ("detail/:id" under "/inventory" is "/inventory/detail/:id").
// A ":name" segment matches any one segment and passes it as a path parameter.
// Going to a child stacks its page above the pages of its parents.
// A route without a builder only groups children or redirects.
struct Route
{
    QString path{};
    QString name{};
    PageBuilder builder{};
    RouteRedirect redirect{};
    std::vector<Route> routes{};
};

// One branch of the shell: its own page stack, kept while another is shown.
struct ShellBranch
{
    std::vector<Route> routes{};
    QString initialLocation{}; // empty: the first route's path
};

// Branches shown one at a time inside a frame built by `builder` (the
// branches stack alone when there is no builder).
struct ShellRoute
{
    std::vector<ShellBranch> branches{};
    ShellBuilder builder{};
};

using RouteEntry = std::variant<Route, ShellRoute>;

struct RouterConfig
{
    std::vector<RouteEntry> routes{}; // matched in this order; at most one shell
    RouteRedirect redirect{};       // runs before the route-level redirects
    PageBuilder errorBuilder{};     // empty: a page showing the state's error text
    QString initialLocation = QStringLiteral("/");
    int redirectLimit = 5;
};
