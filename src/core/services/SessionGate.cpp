/*
 * Closes the gate and provides its shared instance.
 */
#include "core/services/SessionGate.h"

void SessionGate::close()
{
    // Only an open gate advances: closing twice goes from 3 to 4, not 5.
    if (m_open)
        ++m_session;
    m_open = false;
    Q_EMIT closed();
}

const Provider<SessionGate> sessionGateProvider("sessionGateProvider",
                                                [](ProviderContainer &) { return std::make_unique<SessionGate>(); });
