/*
 * Maps location strings to page widgets shown in a root QStackedWidget, with an optional shell
 * page that holds one stacked navigator and one page stack per branch. Every navigation request is
 * queued through run, which executes one operation at a time and emits changed after each. An
 * operation resolves the location by following the global redirect and then the route redirects
 * until they settle, loop or pass the configured limit. apply then either shows an error page or
 * rebuilds the affected stack, keeping the leading pages that are unchanged, and showTop raises
 * the top page of every stack. The router stores itself as a property on its root widget, so of()
 * can find it from any page.
 */
#include "core/routing/AppRouter.h"

#include "core/routing/ShellNavigation.h"
#include "core/widgets/WidgetKit.h"

#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// Dynamic property set on m_root. of() walks up through the parent widgets to the first one that
// carries it.
const char *const kRouterProperty = "tesokaAppRouter";

// build uses this when neither the route nor the config supplies a builder. The label shows
// state.error, which only showError fills in.
QWidget *defaultErrorPage(const RouterState &state)
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *text = WidgetKit::plainLabel(state.error, page);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    layout->addWidget(text);
    return page;
}

} // namespace

// Indexes in navigators and stacks are branch numbers: createShell sizes both to branchCount(),
// and navigators[b] hosts the widgets of stacks[b]. current is the branch that branches shows.
struct AppRouter::Shell
{
    QPointer<QWidget> frame;
    QStackedWidget *branches = nullptr;
    std::vector<QStackedWidget *> navigators;
    std::vector<std::vector<Page>> stacks;
    int current = 0;
    // Owned by the shell's frame, which may be deleted before the router.
    QPointer<ShellNavigation> handle;
};

AppRouter::AppRouter(RouterConfig config, QObject *parent)
    : QObject(parent), m_table(std::move(config)), m_root(new QStackedWidget)
{
    m_root->setProperty(kRouterProperty, QVariant::fromValue(static_cast<QObject *>(this)));
    go(m_table.config().initialLocation);
}

AppRouter::~AppRouter()
{
    // The handle is parented to the frame, which sits under m_root. It is therefore detached while
    // the router still exists, before deleting m_root destroys it.
    if (m_shell && m_shell->handle)
        m_shell->handle->detach();
    delete m_root;
}

QStackedWidget *AppRouter::rootWidget() const
{
    return m_root;
}

AppRouter *AppRouter::of(const QWidget *widget)
{
    // The widget itself is checked first, then each ancestor in turn. The nearest router wins, and
    // nullptr is returned when none is found.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        const QVariant router = w->property(kRouterProperty);
        if (router.isValid())
            return qobject_cast<AppRouter *>(router.value<QObject *>());
    }
    return nullptr;
}

// --- Reading the current page ---------------------------------------------

const AppRouter::Page *AppRouter::topPage() const
{
    if (m_rootStack.empty())
        return nullptr;
    // When the shell is on top of the root stack, the visible page is the top of the current
    // branch, and that branch may still be empty.
    if (!m_rootStack.back().shell)
        return &m_rootStack.back();
    const auto &stack = m_shell->stacks[m_shell->current];
    return stack.empty() ? nullptr : &stack.back();
}

QString AppRouter::location() const
{
    const Page *page = topPage();
    return page ? page->state.location : QString();
}

RouterState AppRouter::currentState() const
{
    const Page *page = topPage();
    return page ? page->state : RouterState{};
}

QWidget *AppRouter::currentPage() const
{
    const Page *page = topPage();
    return page ? page->widget.data() : nullptr;
}

bool AppRouter::canPop() const
{
    // A branch with more than one page pops inside the shell first. Otherwise the root stack needs
    // a page below its top, and that top may be the shell itself.
    if (!m_rootStack.empty() && m_rootStack.back().shell && m_shell->stacks[m_shell->current].size() > 1)
        return true;
    return m_rootStack.size() > 1;
}

ShellNavigation *AppRouter::shell() const
{
    return m_shell ? m_shell->handle : nullptr;
}

int AppRouter::currentBranch() const
{
    return m_shell ? m_shell->current : -1;
}

int AppRouter::branchCount() const
{
    return m_table.branchCount();
}

// --- Navigation -------------------------------------------------------------

void AppRouter::go(const QString &location, const QVariant &extra)
{
    // The lambda captures by value because it may run later, after the caller's arguments are
    // gone, if another operation is in progress.
    run([=, this] { navigate(location, extra, false); });
}

void AppRouter::push(const QString &location, const QVariant &extra)
{
    run([=, this] { navigate(location, extra, true); });
}

void AppRouter::pop()
{
    run([this] {
        // canPop is checked when the operation runs, not when it is queued, because earlier queued
        // operations may have changed the stacks.
        if (!canPop())
            return;
        // When the shell is on top but its branch holds only one page, the root pop removes the
        // shell page itself, which ends the shell and all of its branch stacks.
        if (m_rootStack.back().shell && branchStack().size() > 1)
            discardFrom(branchStack(), m_shell->navigators[m_shell->current], branchStack().size() - 1);
        else
            discardFrom(m_rootStack, m_root, m_rootStack.size() - 1);
        showTop();
    });
}

QString AppRouter::namedLocation(const QString &name, const PathParameters &pathParameters,
                                 const QueryParameters &queryParameters) const
{
    // Throws std::invalid_argument for an unknown name or for a placeholder without a value. This
    // happens before anything is queued, so a failing goNamed or pushNamed leaves the router
    // unchanged.
    const int node = m_table.findByName(name);
    if (node < 0)
        throw std::invalid_argument(("Unknown route name: " + name).toStdString());
    QStringList ids;
    // Values are collected in the order their ':' placeholders appear in the segments; entries in
    // pathParameters that match no placeholder are ignored. With segments [shops, :shopId, users,
    // :userId] and {shopId: 7, userId: 3}, ids is [7, 3].
    for (const QString &segment : m_table.node(node).segments) {
        if (!segment.startsWith(QLatin1Char(':')))
            continue;
        const auto value = pathParameters.constFind(segment.mid(1));
        if (value == pathParameters.constEnd())
            throw std::invalid_argument(
                QStringLiteral("Missing path parameter \"%1\" of route %2").arg(segment.mid(1), name).toStdString());
        ids << *value;
    }
    return Location::build(Location::withIds(m_table.fullPath(node), ids), queryParameters);
}

void AppRouter::goNamed(const QString &name, const PathParameters &pathParameters,
                        const QueryParameters &queryParameters, const QVariant &extra)
{
    go(namedLocation(name, pathParameters, queryParameters), extra);
}

void AppRouter::pushNamed(const QString &name, const PathParameters &pathParameters,
                          const QueryParameters &queryParameters, const QVariant &extra)
{
    push(namedLocation(name, pathParameters, queryParameters), extra);
}

void AppRouter::goBranch(int index, bool initialLocation)
{
    run([=, this] {
        if (!m_shell || index < 0 || index >= branchCount())
            return;
        const auto &stack = m_shell->stacks[index];
        // A branch that has no pages yet, or an explicit request, starts again at the branch's
        // initial location.
        if (initialLocation || stack.empty()) {
            navigate(m_table.branchInitialLocation(index), {}, false);
            return;
        }
        // The branch's last location is resolved again, so that a redirect can now send it
        // elsewhere. If one does, the result is applied as a go.
        const RouterState last = stack.back().state;
        const Resolution resolution = resolve(last.location, last.extra);
        if (resolution.redirected) {
            apply(resolution, last.extra, false);
            return;
        }
        closePagesAboveShell();
        m_shell->current = index;
        showTop();
    });
}

void AppRouter::refresh()
{
    run([this] {
        if (!topPage())
            return;
        const RouterState current = topPage()->state;
        const Resolution resolution = resolve(current.location, current.extra);
        if (resolution.redirected)
            apply(resolution, current.extra, false);
    });
}

void AppRouter::run(std::function<void()> operation)
{
    // Requests made while an operation runs, for example from a page builder or a changed()
    // handler, are appended here and taken up by the loop below instead of running nested inside
    // the current operation.
    m_pending.push_back(std::move(operation));
    if (m_busy)
        return;
    m_busy = true;
    // The flag is reset and any still-queued operations are dropped even when an operation throws,
    // so the next call starts from an empty queue.
    const auto done = qScopeGuard([this] {
        m_busy = false;
        m_pending.clear();
    });
    while (!m_pending.empty() && m_root) {
        const auto next = std::move(m_pending.front());
        m_pending.pop_front();
        next();
        Q_EMIT changed();
        if (m_shell)
            Q_EMIT m_shell->handle->changed();
    }
}

void AppRouter::navigate(const QString &location, const QVariant &extra, bool push)
{
    const Resolution resolution = resolve(location, extra);
    // A redirected push becomes a go: the redirect target replaces the stack instead of being
    // stacked on top of it.
    apply(resolution, extra, push && !resolution.redirected);
}

// --- Redirects ------------------------------------------------------------

AppRouter::Resolution AppRouter::resolve(const QString &location, const QVariant &extra) const
{
    Resolution resolution;
    resolution.location = Location::parse(location);
    // history records each visited location. With redirectLimit 2, /a to /b to /c to /d leaves
    // four entries and three redirects, so it fails as "Too many redirects: /a => /b => /c => /d".
    // /a to /b to /a fails as a loop.
    QStringList history{resolution.location.toString()};
    for (;;) {
        resolution.match = m_table.match(resolution.location.segments());
        const std::optional<QString> next = redirectOnce(resolution.location, resolution.match, extra);
        if (!next)
            break;
        const Location target = Location::parse(*next);
        if (target.toString() == resolution.location.toString())
            break;
        const bool seen = history.contains(target.toString());
        history << target.toString();
        resolution.location = target;
        resolution.redirected = true;
        // On both errors, location holds the last target while match still belongs to the location
        // before it. apply checks error first and never reads that match.
        if (seen) {
            resolution.error = QStringLiteral("Redirect loop: ") + history.join(QStringLiteral(" => "));
            return resolution;
        }
        if (history.size() - 1 > m_table.config().redirectLimit) {
            resolution.error = QStringLiteral("Too many redirects: ") + history.join(QStringLiteral(" => "));
            return resolution;
        }
    }
    if (!resolution.match || !m_table.node(resolution.match->node).route->builder)
        resolution.error = QStringLiteral("Page not found: ") + resolution.location.toString();
    return resolution;
}

std::optional<QString> AppRouter::redirectOnce(const Location &location, const std::optional<RouteTable::Match> &match,
                                               const QVariant &extra) const
{
    // The global redirect runs first, and also for unmatched locations. Its state describes the
    // whole location, with matchedLocation set to the full path.
    if (const RouteRedirect &redirect = m_table.config().redirect) {
        RouterState state = match ? stateFor(location, *match, match->node, extra) : RouterState{};
        state.location = location.toString();
        state.path = location.path;
        state.matchedLocation = location.path;
        state.queryParameters = location.query;
        state.extra = extra;
        if (auto next = redirect(state))
            return next;
    }
    if (!match)
        return std::nullopt;
    // Route redirects run along the matched chain in the order chain returns them, and the first
    // one that yields a location wins.
    for (const int node : m_table.chain(match->node)) {
        const Route &route = *m_table.node(node).route;
        if (!route.redirect)
            continue;
        if (auto next = route.redirect(stateFor(location, *match, node, extra)))
            return next;
    }
    return std::nullopt;
}

RouterState AppRouter::stateFor(const Location &location, const RouteTable::Match &match, int node,
                                 const QVariant &extra) const
{
    const RouteTable::Node &route = m_table.node(node);
    RouterState state;
    state.location = location.toString();
    state.path = location.path;
    // Keeps as many location segments as the node has. For /shops/7/users/3 and a node with
    // segments [shops, :id], matchedLocation is /shops/7. pathParameters still hold every
    // parameter of the whole match.
    state.matchedLocation = QLatin1Char('/') + location.segments().mid(0, route.segments.size()).join(QLatin1Char('/'));
    state.fullPath = m_table.fullPath(node);
    state.name = route.route->name;
    state.pathParameters = match.parameters;
    state.queryParameters = location.query;
    state.extra = extra;
    return state;
}

// The page of a parent route is built as for its own location: its matched
// path, with its own parameters and no query or extra.
std::vector<AppRouter::Page> AppRouter::pagesFor(const Resolution &resolution, const QVariant &extra) const
{
    const int leaf = resolution.match->node;
    std::vector<Page> pages;
    for (const int node : m_table.chain(leaf)) {
        if (!m_table.node(node).route->builder)
            continue;
        const RouterState state = stateFor(resolution.location, *resolution.match, node, extra);
        if (node == leaf) {
            pages.push_back(Page{node, state, {}, false});
            continue;
        }
        // The parent keeps only its own placeholders and loses the query and extra. Its location
        // therefore stays the same when only the child changes, so syncStack can keep its widget.
        RouteTable::Match own{node, {}};
        for (const QString &segment : m_table.node(node).segments) {
            if (segment.startsWith(QLatin1Char(':')))
                own.parameters.insert(segment.mid(1), state.pathParameters.value(segment.mid(1)));
        }
        pages.push_back(Page{node, stateFor(Location::parse(state.matchedLocation), own, node, {}), {}, false});
    }
    return pages;
}

// --- Applying a resolved location -------------------------------------------

void AppRouter::apply(const Resolution &resolution, const QVariant &extra, bool push)
{
    if (!resolution.error.isEmpty()) {
        showError(resolution, extra);
        return;
    }
    std::vector<Page> pages = pagesFor(resolution, extra);
    const int branch = m_table.node(resolution.match->node).branch;
    if (push) {
        pushPage(std::move(pages));
    } else if (branch < 0) {
        // syncStack never treats a shell page as unchanged, so a root-level go also ends any open
        // shell.
        syncStack(m_rootStack, m_root, std::move(pages));
    } else {
        // enterShell leaves the shell as the only root page before the branch stack is synced.
        // current is set afterwards so that showTop raises this branch.
        enterShell(branch);
        syncStack(m_shell->stacks[branch], m_shell->navigators[branch], std::move(pages));
        m_shell->current = branch;
    }
    showTop();
}

void AppRouter::pushPage(std::vector<Page> pages)
{
    // A push builds only the leaf page. The parent pages from pagesFor are used only when a new
    // shell has to be opened.
    const int branch = m_table.node(pages.back().node).branch;
    if (branch < 0) {
        build(pages.back(), m_root);
        m_rootStack.push_back(pages.back());
    } else if (!m_shell) {
        // Nothing to stack on inside the shell: open it above the current page.
        createShell(branch);
        syncStack(m_shell->stacks[branch], m_shell->navigators[branch], std::move(pages));
    } else {
        // Root pages above the shell are closed first, so the pushed branch page is not hidden
        // behind them.
        closePagesAboveShell();
        build(pages.back(), m_shell->navigators[m_shell->current]);
        branchStack().push_back(pages.back());
    }
}

void AppRouter::showError(const Resolution &resolution, const QVariant &extra)
{
    Page page;
    page.state.location = resolution.location.toString();
    page.state.path = resolution.location.path;
    page.state.matchedLocation = resolution.location.path;
    page.state.queryParameters = resolution.location.query;
    page.state.extra = extra;
    page.state.error = resolution.error;
    // The error page replaces the whole root stack, shell included. syncStack keeps only pages
    // with a node of 0 or more, so a previous error page is always rebuilt.
    syncStack(m_rootStack, m_root, {page});
    showTop();
}

// --- Stacks and widgets -----------------------------------------------------

void AppRouter::createShell(int branch)
{
    m_shell = std::make_unique<Shell>();
    m_shell->branches = new QStackedWidget;
    for (int b = 0; b < branchCount(); ++b) {
        m_shell->navigators.push_back(new QStackedWidget);
        m_shell->branches->addWidget(m_shell->navigators.back());
    }
    m_shell->stacks.resize(branchCount());
    m_shell->current = branch;
    m_shell->handle = new ShellNavigation(this);

    const ShellBuilder &builder = m_table.shell()->builder;
    QWidget *frame = nullptr;
    try {
        frame = builder ? builder(*m_shell->handle, m_shell->branches) : nullptr;
    } catch (...) {
        // No shell without its page in the root stack.
        const QPointer<QStackedWidget> branches = m_shell->branches;
        const QPointer<ShellNavigation> handle = m_shell->handle;
        m_shell.reset();
        delete branches;
        delete handle;
        throw;
    }
    if (!frame)
        frame = m_shell->branches;
    // If the builder left branches unparented, it is placed under the frame so that it is deleted
    // together with the shell page.
    if (!m_shell->branches->parent() && frame != m_shell->branches)
        m_shell->branches->setParent(frame);
    // Parenting the handle to the frame ties its lifetime to the shell page, which is why Shell
    // holds it by QPointer.
    m_shell->handle->setParent(frame);
    m_shell->frame = frame;

    Page page;
    page.shell = true;
    page.widget = frame;
    // addWidget reparents the frame to m_root. The page is stacked here but only becomes visible
    // when showTop runs.
    m_root->addWidget(frame);
    m_rootStack.push_back(page);
}

// Leaves the shell as the only page of the root stack.
void AppRouter::enterShell(int branch)
{
    if (!m_shell)
        createShell(branch);
    closePagesAboveShell();
    while (!m_rootStack.front().shell) {
        discard(m_rootStack.front(), m_root);
        m_rootStack.erase(m_rootStack.begin());
    }
}

void AppRouter::closePagesAboveShell()
{
    // Needs a shell page in the root stack. Every caller runs it with m_shell set, and the code
    // keeps m_shell only while that page is on the root stack.
    size_t shellIndex = 0;
    while (!m_rootStack[shellIndex].shell)
        ++shellIndex;
    discardFrom(m_rootStack, m_root, shellIndex + 1);
}

std::vector<AppRouter::Page> &AppRouter::branchStack()
{
    return m_shell->stacks[m_shell->current];
}

void AppRouter::syncStack(std::vector<Page> &stack, QStackedWidget *host, std::vector<Page> wanted)
{
    size_t keep = 0;
    while (keep < stack.size() && keep < wanted.size()) {
        const Page &old = stack[keep];
        const Page &next = wanted[keep];
        // A page is kept only if it has a live widget, is not the shell, and has the same node and
        // location as the wanted page at the same depth. Syncing [/shops, /shops/7] to [/shops,
        // /shops/9] keeps one page, discards /shops/7 and builds /shops/9.
        const bool same = !old.shell && old.widget && old.node >= 0 && old.node == next.node
            && old.state.location == next.state.location;
        if (!same)
            break;
        ++keep;
    }
    discardFrom(stack, host, keep);
    for (size_t i = keep; i < wanted.size(); ++i) {
        build(wanted[i], host);
        stack.push_back(wanted[i]);
    }
}

void AppRouter::discardFrom(std::vector<Page> &stack, QStackedWidget *host, size_t from)
{
    while (stack.size() > from) {
        discard(stack.back(), host);
        stack.pop_back();
    }
}

// Deleted later: the page may be the one whose button asked to leave it.
void AppRouter::discard(Page &page, QStackedWidget *host)
{
    // Discarding the shell page detaches the handle and drops all branch bookkeeping. The branch
    // page widgets are removed along with the frame, since they live under its navigators.
    if (page.shell) {
        if (m_shell->handle)
            m_shell->handle->detach();
        m_shell.reset();
    }
    if (QWidget *widget = page.widget) {
        host->removeWidget(widget);
        widget->hide();
        widget->deleteLater();
    }
}

void AppRouter::build(Page &page, QStackedWidget *host) const
{
    // A negative node selects the config's error builder instead of a route builder.
    const PageBuilder &builder = page.node >= 0 ? m_table.node(page.node).route->builder
                                                : m_table.config().errorBuilder;
    QWidget *widget = builder ? builder(page.state) : defaultErrorPage(page.state);
    // A builder that returns null still yields an empty QWidget, so every page on a stack has a
    // widget its host can show.
    page.widget = widget ? widget : new QWidget;
    host->addWidget(page.widget);
}

void AppRouter::showTop()
{
    // Every navigator is set to its own top page, not only the current one, so that switching
    // branches later shows the right page. Then the current branch and the root top are raised.
    if (m_shell) {
        for (int b = 0; b < branchCount(); ++b) {
            if (!m_shell->stacks[b].empty())
                m_shell->navigators[b]->setCurrentWidget(m_shell->stacks[b].back().widget);
        }
        m_shell->branches->setCurrentIndex(m_shell->current);
    }
    if (!m_rootStack.empty())
        m_root->setCurrentWidget(m_rootStack.back().widget);
}
