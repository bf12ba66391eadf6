#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

class ShellNavigation;
class ShellSession;

namespace detail {
class DesktopSidebar;
class DesktopTopBar;
class QuickNavigationSheet;
} // namespace detail

// The frame of every page of the shell's branches: the sidebar on the left,
// the top bar above the current branch's page. Follows the branch shown and
// the session (through ShellSession); keeps no state of its own.
class DesktopNavigationWrapper : public QWidget
{
    Q_OBJECT
public:
    // Takes ownership of session.
    DesktopNavigationWrapper(ShellNavigation &shell, QWidget *branches, std::unique_ptr<ShellSession> session,
                             QWidget *parent = nullptr);

    detail::DesktopSidebar *sidebar() const { return m_sidebar; }
    detail::DesktopTopBar *topBar() const { return m_topBar; }
    // Opens the quick-navigation sheet over the window.
    detail::QuickNavigationSheet *openQuickNavigation();

private:
    // Shows branch `index`; the current branch is shown at its root page.
    void _onTap(int index);
    void _refresh();
    void _goTo(const QString &location, bool push);

    QPointer<ShellNavigation> m_shell;
    ShellSession *m_session = nullptr;
    detail::DesktopSidebar *m_sidebar = nullptr;
    detail::DesktopTopBar *m_topBar = nullptr;
};
