#pragma once

#include "core/widgets/ShellSession.h"

class AuthNotifier;
class ProviderContainer;

// The desktop shell's view of authProvider's session.
class AuthShellSession : public ShellSession
{
public:
    explicit AuthShellSession(ProviderContainer &container, QObject *parent = nullptr);

    std::optional<UserModel> user() const override;

private:
    AuthNotifier &m_auth;
};
