/*
 * Adapts authProvider's notifier to the shell's session interface: each change signal is passed
 * on, and user() reads the current state.
 */
#include "features/auth/providers/AuthShellSession.h"

#include "features/auth/providers/AuthProviders.h"

AuthShellSession::AuthShellSession(ProviderContainer &container, QObject *parent)
    : ShellSession(parent), m_auth(container.read(authProvider))
{
    connect(&m_auth, &ProviderHolder::changed, this, &ShellSession::changed);
}

std::optional<UserModel> AuthShellSession::user() const
{
    return m_auth.state().user();
}
