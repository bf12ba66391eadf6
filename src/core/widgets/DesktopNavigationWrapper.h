#pragma once

#include <QPointer>
#include <QWidget>

class ProviderContainer;
class ShellNavigation;

namespace detail {
class DesktopSidebar;
class DesktopTopBar;
class QuickNavigationSheet;
} // namespace detail

// The frame of every page of the shell's branches: the sidebar on the left,
// the top bar above the current branch's page. Follows the branch shown and
// the session; keeps no state of its own.
class DesktopNavigationWrapper : public QWidget
{
    Q_OBJECT
public:
    DesktopNavigationWrapper(ShellNavigation &shell, QWidget *branches, ProviderContainer &container,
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
    ProviderContainer &m_container;
    detail::DesktopSidebar *m_sidebar = nullptr;
    detail::DesktopTopBar *m_topBar = nullptr;
};
