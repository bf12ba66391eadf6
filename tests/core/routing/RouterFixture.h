/*
 * Builds the route table and routers for the routing tests and records, in public maps, what each
 * page builder and redirect hook is called with. Every route gets a builder from page(), which
 * counts the build, stores the state, makes a QLabel named after the route and only then runs
 * onBuild, so onBuild sees the page already recorded. The global redirect logs each call and asks
 * guard at call time, so a test can set or change guard even after the router exists. Builders and
 * hooks capture this, so the fixture must outlive every router made from it.
 */
#pragma once

#include "core/routing/AppRouter.h"
#include "core/routing/ShellNavigation.h"

#include <QLabel>
#include <QMap>
#include <QPointer>
#include <QStackedWidget>
#include <QStringList>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// A small route table shaped like the app's: top-level pages, a shell of
// three branches and nested children. Each page is a QLabel named after its
// route and showing the location it was built for.
struct RouterFixture
{
    // Tests use value() to read 0 for routes never built without inserting a key.
    QMap<QString, int> builds;          // pages built, by route name
    QMap<QString, RouterState> built;   // the last state each route was built with
    // Each build overwrites the entry. The QPointer turns null once that page is deleted.
    QMap<QString, QPointer<QWidget>> widgets; // the last page built, by route name
    // Runs inside the builder, after the page has been recorded.
    std::function<void(const RouterState &)> onBuild;
    QStringList redirectLog;            // "<hook>:<matched location>" in call order
    // Counts calls to the shell frame builder.
    int framesBuilt = 0;
    // Empty means that the global redirect never redirects.
    RouteRedirect guard;                // what the global redirect answers

    PageBuilder page()
    {
        return [this](const RouterState &state) {
            ++builds[state.name];
            built[state.name] = state;
            auto *label = new QLabel(state.location);
            label->setObjectName(state.name);
            widgets[state.name] = label;
            if (onBuild)
                onBuild(state);
            return label;
        };
    }

    // A per-route hook that logs "<hook>:<matched location>" and always returns the same answer.
    // The default nullopt lets navigation go on.
    RouteRedirect logged(const QString &hook, std::optional<QString> answer = std::nullopt)
    {
        return [this, hook, answer](const RouterState &state) {
            redirectLog << hook + QLatin1Char(':') + state.matchedLocation;
            return answer;
        };
    }

    RouterConfig config()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/home");
        config.redirect = [this](const RouterState &state) -> std::optional<QString> {
            redirectLog << QStringLiteral("global:") + state.matchedLocation;
            return guard ? guard(state) : std::nullopt;
        };
        // The ShellRoute stays last because a test replaces its builder through routes.back().
        config.routes = {
            Route{.path = "/", .name = "splash", .builder = page()},
            Route{.path = "/login", .name = "login", .builder = page()},
            Route{.path = "/receipt/:id", .name = "receipt", .builder = page()},
            Route{.path = "/customers/detail/:id", .name = "customer-detail", .builder = page(),
                  .routes = {Route{.path = "payments", .name = "customer-payments", .builder = page()}}},
            ShellRoute{.branches = {homeBranch(), inventoryBranch(), moreBranch()}, .builder = frame()},
        };
        return config;
    }

    // Each router gets a fresh table from config(), though all of them report into this fixture.
    std::unique_ptr<AppRouter> makeRouter() { return std::make_unique<AppRouter>(config()); }

    ShellBranch homeBranch() { return {{Route{.path = "/home", .name = "home", .builder = page()}}, {}}; }

    ShellBranch inventoryBranch()
    {
        return {{Route{.path = "/inventory", .name = "inventory", .builder = page(),
                       .routes = {Route{.path = "detail/:id", .name = "product-detail", .builder = page()},
                                  Route{.path = "add", .name = "add-product", .builder = page()}}}},
                {}};
    }

    ShellBranch moreBranch()
    {
        const Route users{.path = "users", .name = "users", .builder = page(),
                          .routes = {Route{.path = "add", .name = "add-user", .builder = page()},
                                     Route{.path = ":id/edit", .name = "edit-user", .builder = page()}}};
        const Route reports{.path = "reports", .name = "reports", .builder = page(), .redirect = logged("reports"),
                            .routes = {Route{.path = "profit-loss", .name = "profit-loss", .builder = page(),
                                             .redirect = logged("profit-loss", "/more/reports/financial")},
                                       Route{.path = "financial", .name = "financial-report", .builder = page()}}};
        // edit-cashflow has no builder, only a redirect to its parent.
        const Route cashflow{.path = "cashflow", .name = "cashflow", .builder = page(),
                             .routes = {Route{.path = "edit/:id", .name = "edit-cashflow",
                                              .redirect = logged("edit-cashflow", "/more/cashflow")}}};
        return {{Route{.path = "/more", .name = "more", .builder = page(), .routes = {users, reports, cashflow}}}, {}};
    }

    // The frame keeps a label above the branches so tests can tell it apart.
    ShellBuilder frame()
    {
        // The shell argument is unused. Adding branches to the layout reparents it into the frame.
        return [this](ShellNavigation &, QWidget *branches) {
            ++framesBuilt;
            auto *frame = new QWidget;
            frame->setObjectName(QStringLiteral("frame"));
            auto *layout = new QVBoxLayout(frame);
            layout->addWidget(new QLabel(QStringLiteral("sidebar")));
            layout->addWidget(branches);
            return frame;
        };
    }
};

// Returns the current page's text if the page is a QLabel, otherwise the text of the first QLabel
// found beneath it, and an empty string when there is no page or no label.
inline QString shownText(const AppRouter &router)
{
    const auto *label = qobject_cast<const QLabel *>(router.currentPage());
    if (label)
        return label->text();
    const auto labels = router.currentPage() ? router.currentPage()->findChildren<QLabel *>() : QList<QLabel *>();
    return labels.isEmpty() ? QString() : labels.first()->text();
}
