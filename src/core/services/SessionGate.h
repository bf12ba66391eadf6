#pragma once

#include "core/state/ProviderContainer.h"

#include <QObject>

// Whether the requests of a session may leave for the backend. Open from the
// start and while a session is signed in; closed from the end of a session
// (a sign-out, forced or not) until the next sign-in, so that nothing left
// over from the ended session (a dialog, a page not yet deleted, a holder's
// pending reload) reaches the backend without its token and shop.
//
// Each session has a number, which changes as the session ends: a request
// remembers the number it left under, and is known to be of an ended session
// when the gate's number has moved on.
class SessionGate : public QObject
{
    Q_OBJECT
public:
    bool isOpen() const { return m_open; }
    quint64 session() const { return m_session; }
    // Open, and still the given session.
    bool holds(quint64 session) const { return m_open && m_session == session; }
    void open() { m_open = true; }
    // Ends the open session, then emits closed(): also when already closed,
    // so that what opened meanwhile closes too.
    void close();

Q_SIGNALS:
    // The session is ending: whatever is open over its pages closes now.
    void closed();

private:
    bool m_open = true;
    quint64 m_session = 0;
};

extern const Provider<SessionGate> sessionGateProvider;
