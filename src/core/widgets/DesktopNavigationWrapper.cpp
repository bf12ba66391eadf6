/*
 * Lays out the desktop shell: a sidebar on the left and, to its right, a grey page holding the top
 * bar above the branches widget. Sidebar taps and top-bar buttons go to the ShellNavigation, or to
 * its router for direct locations. Every change signalled by the shell or the session runs
 * _refresh, which sends the current branch index, the user's details and whether the location is a
 * sub-page to both bars.
 */
#include "core/widgets/DesktopNavigationWrapper.h"

#include "core/routing/AppRouter.h"
#include "core/routing/ShellNavigation.h"
#include "core/theme/AppColors.h"
#include "core/theme/AppTheme.h"
#include "core/widgets/DesktopShellParts.h"
#include "core/widgets/ShellSession.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

DesktopNavigationWrapper::DesktopNavigationWrapper(ShellNavigation &shell, QWidget *branches,
                                                   std::unique_ptr<ShellSession> session, QWidget *parent)
    : QWidget(parent), m_shell(&shell), m_session(session.release())
{
    // The session leaves its unique_ptr and becomes a Qt child, so it is deleted with the wrapper.
    m_session->setParent(this);
    setObjectName(QStringLiteral("desktopShell"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new detail::DesktopSidebar([this](int index) { _onTap(index); }, this);
    row->addWidget(m_sidebar);

    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("shellPage"));
    page->setAttribute(Qt::WA_StyledBackground);
    page->setStyleSheet(QStringLiteral("#shellPage { background: %1; }").arg(AppTheme::cssColor(AppColors::grey100)));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // New sale switches to branch 2, notifications push a page onto the router, and quick
    // navigation opens the sheet.
    m_topBar = new detail::DesktopTopBar({.newSale = [this] { m_shell->goBranch(2); },
                                          .notifications = [this] { _goTo(QStringLiteral("/more/notifications"), true); },
                                          .quickNavigation = [this] { openQuickNavigation(); }},
                                         page);
    column->addWidget(m_topBar);
    column->addWidget(branches, 1);
    row->addWidget(page, 1);

    connect(&shell, &ShellNavigation::changed, this, &DesktopNavigationWrapper::_refresh);
    connect(m_session, &ShellSession::changed, this, &DesktopNavigationWrapper::_refresh);
    // Runs once so the bars show the current state before any signal arrives.
    _refresh();
}

void DesktopNavigationWrapper::_onTap(int index)
{
    // m_shell is a QPointer and is null once the shell is destroyed.
    if (!m_shell)
        return;
    m_shell->goBranch(index, index == m_shell->currentIndex());
}

void DesktopNavigationWrapper::_refresh()
{
    // Nothing is updated while the shell has no current branch (an index below 0).
    if (!m_shell || m_shell->currentIndex() < 0)
        return;
    const std::optional<UserModel> user = m_session->user();
    const int index = m_shell->currentIndex();
    // Without a user, the sidebar shows fallback name and role and no supplier access.
    m_sidebar->setValues(index, user && user->canAccessSuppliers(),
                         user ? user->fullName() : QStringLiteral("User"),
                         user ? user->role : QStringLiteral("user"));
    const QString location = m_shell->location();
    // A location counts as a sub-page when it contains /add, /edit or /detail anywhere, e.g.
    // "/products/edit/5".
    const bool isSubPage = location.contains(QLatin1String("/add")) || location.contains(QLatin1String("/edit"))
        || location.contains(QLatin1String("/detail"));
    m_topBar->setValues(index, isSubPage);
}

detail::QuickNavigationSheet *DesktopNavigationWrapper::openQuickNavigation()
{
    // The callback holds a QPointer, so a pick made after the wrapper is gone does nothing; picked
    // locations go through go() rather than push().
    return new detail::QuickNavigationSheet(window(), [self = QPointer(this)](const QString &location) {
        if (self)
            self->_goTo(location, false);
    });
}

void DesktopNavigationWrapper::_goTo(const QString &location, bool push)
{
    AppRouter *router = m_shell ? m_shell->router() : nullptr;
    if (!router)
        return;
    if (push)
        router->push(location);
    else
        router->go(location);
}
