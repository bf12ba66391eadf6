/*
 * Forwards a shell frame's reads and branch switches to its router. Once detach clears the
 * pointer, or the router is deleted and the QPointer goes null, calls give -1, 0 or an empty
 * location, or do nothing.
 */
#include "core/routing/ShellNavigation.h"

#include "core/routing/AppRouter.h"

ShellNavigation::ShellNavigation(AppRouter *router, QObject *parent)
    : QObject(parent), m_router(router)
{
}

int ShellNavigation::currentIndex() const
{
    return m_router ? m_router->currentBranch() : -1;
}

int ShellNavigation::branchCount() const
{
    return m_router ? m_router->branchCount() : 0;
}

QString ShellNavigation::location() const
{
    return m_router ? m_router->location() : QString();
}

AppRouter *ShellNavigation::router() const
{
    return m_router;
}

void ShellNavigation::goBranch(int index, bool initialLocation)
{
    if (m_router)
        m_router->goBranch(index, initialLocation);
}

void ShellNavigation::detach()
{
    m_router = nullptr;
}
