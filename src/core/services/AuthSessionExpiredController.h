#pragma once

#include <QObject>

// The broadcast event raised when a 401 cannot be cured by a token refresh.
// The root view answers it with a forced sign-out.
class AuthSessionExpiredController : public QObject
{
    Q_OBJECT
public:
    void raise() { Q_EMIT sessionExpired(); }

Q_SIGNALS:
    void sessionExpired();
};

// The process-wide event source.
AuthSessionExpiredController &authSessionExpiredController();
