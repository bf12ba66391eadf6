/*
 * Turns the backend's accepted writes into changed signals, gated by the session. Direct writes
 * are emitted on a later event-loop turn. Replayed writes are merged per session and emitted once,
 * when OfflineSyncService ends its replay.
 */
#include "features/shared/providers/ShopDataChanges.h"

#include "core/services/OfflineSyncService.h"
#include "core/services/SessionGate.h"
#include "core/services/WriteFeed.h"

#include <QTimer>

ShopDataChanges::ShopDataChanges(WriteFeed &feed, SessionGate &gate, OfflineSyncService &sync, QObject *parent)
    : QObject(parent), m_gate(gate)
{
    connect(&feed, &WriteFeed::accepted, this, &ShopDataChanges::_onAccepted);
    connect(&sync, &OfflineSyncService::replayEnded, this, &ShopDataChanges::_tellReplayed);
}

void ShopDataChanges::_onAccepted(const AcceptedWrite &write)
{
    const ShopDataChange change = ShopDataChange::of(write);
    // A write with no session of its own counts as the gate's current session.
    const quint64 session = write.session.value_or(m_gate.session());
    if (change.isEmpty() || !m_gate.holds(session))
        return;
    if (change.replayed) {
        // A replayed write of another session restarts the gathered change instead of merging into
        // it.
        if (m_replayedSession != session)
            m_replayed = ShopDataChange{};
        m_replayedSession = session;
        m_replayed.merge(change);
        return;
    }
    QTimer::singleShot(0, this, [this, change, session] {
        // Checked again: the session may end before the queued call runs.
        if (m_gate.holds(session))
            Q_EMIT changed(change);
    });
}

void ShopDataChanges::_tellReplayed()
{
    // Leaves an empty change behind, so a replay end with nothing gathered emits nothing.
    const ShopDataChange replayed = std::exchange(m_replayed, ShopDataChange{});
    if (!replayed.isEmpty() && m_gate.holds(m_replayedSession))
        Q_EMIT changed(replayed);
}

const Provider<ShopDataChanges> shopDataChangesProvider("shopDataChangesProvider", [](ProviderContainer &container) {
    return std::make_unique<ShopDataChanges>(container.read(writeFeedProvider), container.read(sessionGateProvider),
                                             OfflineSyncService::instance());
});
