#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>

// Whether the requests of a session may leave for the backend. Open from the
// start and while a session is signed in; closed from the end of a session
// (a sign-out, forced or not) until the next sign-in, so that nothing left
// over from the ended session (a dialog, a page not yet deleted, a holder's
// pending reload) reaches the backend without its token and shop.
class SessionGate : public QObject
{
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    void open() { m_open = true; }
    // Emits closed() each time, before the session's data goes.
    void close();

Q_SIGNALS:
    // The session is ending: whatever is open over its pages closes now.
    void closed();

private:
    bool m_open = true;
};

extern const Provider<SessionGate> sessionGateProvider;
