#pragma once

#include "core/state/ProviderContainer.h"
#include "features/shared/models/ShopDataChange.h"

#include <QObject>

struct AcceptedWrite;
class OfflineSyncService;
class SessionGate;
class WriteFeed;

// The shop's data as the backend's accepted writes change it. A write made
// here is told on the next turn of the event loop, once the screen that made
// it has done its own reloads; the writes of a replay are gathered and told
// once, when the replay ends. Nothing of a session that has ended is told.
class ShopDataChanges : public QObject
{
    Q_OBJECT
public:
    ShopDataChanges(WriteFeed &feed, SessionGate &gate, OfflineSyncService &sync, QObject *parent = nullptr);

Q_SIGNALS:
    void changed(const ShopDataChange &change);

private:
    void _onAccepted(const AcceptedWrite &write);
    void _tellReplayed();

    SessionGate &m_gate;
    ShopDataChange m_replayed; // gathered until the replay ends
    quint64 m_replayedSession = 0;
};

extern const Provider<ShopDataChanges> shopDataChangesProvider;
