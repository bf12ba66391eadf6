/*
 * Gives the process one connectivity source: the Qt implementation, created on first use, unless a
 * replacement pointer has been set.
 */
#include "core/services/Connectivity.h"

#include "core/services/QtConnectivity.h"

namespace {
Connectivity *&replacement()
{
    static Connectivity *connectivity = nullptr;
    return connectivity;
}
} // namespace

bool Connectivity::isConnected(const QStringList &kinds)
{
    // Any kind other than "none" counts, so ["wifi","none"] is connected while an empty list is
    // not.
    for (const QString &kind : kinds) {
        if (kind != QLatin1String("none"))
            return true;
    }
    return false;
}

Connectivity &Connectivity::instance()
{
    // The replacement is not owned here, and clearing it with nullptr restores the Qt source.
    if (replacement())
        return *replacement();
    static QtConnectivity connectivity;
    return connectivity;
}

void Connectivity::setInstance(Connectivity *connectivity)
{
    replacement() = connectivity;
}
