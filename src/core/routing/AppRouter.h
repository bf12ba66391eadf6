#pragma once

#include "core/routing/Location.h"
#include "core/routing/Route.h"
#include "core/routing/RouteTable.h"
#include "core/routing/RouterState.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QStackedWidget;
class QWidget;
class ShellNavigation;

// Shows one page at a time in rootWidget(), chosen by location.
//
// go() replaces what is shown: a location outside the shell becomes the whole
// page stack (the pages of its route's parents below it, each built for the
// parent's own path) and leaves the shell; a location in a shell branch shows
// that branch with its stack replaced, the other branches keeping theirs.
// Pages built for the same route and location as before keep their widgets.
// push() stacks the location's page on the current page: inside the shell on
// the current branch, whichever branch the path belongs to; a location
// outside the shell on top of everything. pop() removes the top page.
//
// Before every navigation the config's redirect runs, then the redirects of
// the matched routes, outermost first, until none answers; refresh() runs
// them again for the current location. A redirected push goes to the target.
// Navigations started while one runs (from a builder, a redirect or a
// changed() handler) run after it.
class AppRouter : public QObject
{
    Q_OBJECT
public:
    // Goes to config.initialLocation. Throws std::invalid_argument on a
    // malformed route table.
    explicit AppRouter(RouterConfig config, QObject *parent = nullptr);
    ~AppRouter() override;

    // Placed in the window by the owner; deleted with the router.
    QStackedWidget *rootWidget() const;
    // The router whose root widget holds `widget`, or nullptr.
    static AppRouter *of(const QWidget *widget);

    QString location() const;
    RouterState currentState() const;
    QWidget *currentPage() const;
    bool canPop() const;

    void go(const QString &location, const QVariant &extra = {});
    void push(const QString &location, const QVariant &extra = {});
    void pop();
    // Throw std::invalid_argument for an unknown name or a missing parameter.
    QString namedLocation(const QString &name, const PathParameters &pathParameters = {},
                          const QueryParameters &queryParameters = {}) const;
    void goNamed(const QString &name, const PathParameters &pathParameters = {},
                 const QueryParameters &queryParameters = {}, const QVariant &extra = {});
    void pushNamed(const QString &name, const PathParameters &pathParameters = {},
                   const QueryParameters &queryParameters = {}, const QVariant &extra = {});

    // The shell while it is shown or kept below a page, else nullptr.
    ShellNavigation *shell() const;
    int currentBranch() const; // -1 without a shell
    int branchCount() const;
    void goBranch(int index, bool initialLocation = false);

    // Runs refresh() whenever sender emits signal.
    template<class Sender, class Signal>
    void setRefreshListenable(const Sender *sender, Signal signal)
    {
        QObject::disconnect(m_refreshConnection);
        m_refreshConnection = connect(sender, signal, this, &AppRouter::refresh);
    }

public Q_SLOTS:
    // Runs the redirects again for the current location and follows them.
    void refresh();

Q_SIGNALS:
    // After every navigation.
    void changed();

private:
    struct Page
    {
        int node = -1; // -1 for the error page and the shell
        RouterState state;
        QPointer<QWidget> widget;
        bool shell = false;
    };
    struct Shell;
    struct Resolution
    {
        Location location;
        std::optional<RouteTable::Match> match;
        QString error;
        bool redirected = false;
    };

    Resolution resolve(const QString &location, const QVariant &extra) const;
    std::optional<QString> redirectOnce(const Location &location, const std::optional<RouteTable::Match> &match,
                                        const QVariant &extra) const;
    RouterState stateFor(const Location &location, const RouteTable::Match &match, int node,
                         const QVariant &extra) const;
    std::vector<Page> pagesFor(const Resolution &resolution, const QVariant &extra) const;

    void run(std::function<void()> operation);
    void navigate(const QString &location, const QVariant &extra, bool push);
    void apply(const Resolution &resolution, const QVariant &extra, bool push);
    void pushPage(std::vector<Page> pages);
    void showError(const Resolution &resolution, const QVariant &extra);
    void showBranch(int branch);

    void createShell(int branch);
    void enterShell(int branch);
    void closePagesAboveShell();
    std::vector<Page> &branchStack();
    void syncStack(std::vector<Page> &stack, QStackedWidget *host, std::vector<Page> wanted);
    void discardFrom(std::vector<Page> &stack, QStackedWidget *host, size_t from);
    void discard(Page &page, QStackedWidget *host);
    void build(Page &page, QStackedWidget *host) const;
    const Page *topPage() const;
    void showTop();

    RouteTable m_table;
    QPointer<QStackedWidget> m_root;
    std::vector<Page> m_rootStack;
    std::unique_ptr<Shell> m_shell;
    std::deque<std::function<void()>> m_pending;
    bool m_busy = false;
    QMetaObject::Connection m_refreshConnection;
};
