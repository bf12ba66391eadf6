#pragma once

#include "core/models/QueuedRequest.h"
#include "core/services/ApiClient.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QTimer>

class SecureStorageService;

// Replays the offline queue through the shared client when the machine is
// connected and on every periodic tick, re-keys offline sales to the
// server's ids, and retries the archive of given-up requests with back-off.
class OfflineSyncService : public QObject
{
    Q_OBJECT
public:
    static OfflineSyncService &instance();

    // Starts listening, the periodic tick and the first check. The store is
    // asked whether a token exists: without one nothing is replayed.
    void initialize(ApiClient &client, SecureStorageService &storage);
    // The same with the app container's credential store.
    void initialize(ApiClient &client);
    void dispose();

    // One pass over the queue; nothing without a client or while a pass runs.
    // A pass belongs to the file it read its rows from: it stops before its
    // next request once the session ends or another file is open, and never
    // marks a row after that.
    QCoro::Task<> syncOfflineQueue();
    // A sign-in opened a shop's store: when connected, its queue is replayed
    // now rather than at the next tick. A pass still running over another
    // file is followed by this one.
    void syncAfterSignIn();
    // The session of the open store is ending (Sign Out pressed, or a forced
    // sign-out): no pass or archive run sends another request from it, and
    // its rows stay queued for the next sign-in to the shop. A request already
    // sent may still finish and be marked.
    void stopForSignOut();
    QCoro::Task<bool> isOnline();
    bool isSyncing() const { return m_inProgress; }

    // The archive retries of one tick (exposed for tests).
    QCoro::Task<> _retryArchivedRequests();

    static const QString &foreignServerReason();

Q_SIGNALS:
    // A pass over the queue, or a retry run over the archive, has ended: what
    // it replayed has reached the backend.
    void replayEnded();

private:
    OfflineSyncService() = default;

    QCoro::Task<> _checkInitialConnectivity();
    void _onConnectivityChanged(const QStringList &kinds);
    void _startPeriodicSync();
    QCoro::Task<> _periodicSync();
    void _migrateLegacyPendingOperations();
    QCoro::Task<ApiResponse> _executeRequest(const QueuedRequest &request);
    void _applySuccessfulResponse(const QueuedRequest &request, const ApiResponse &response);
    void _reconcileLocalSale(const QString &method, const QString &url, const Json &storedHeaders,
                             const ApiResponse &response);

    // Whether work may go on after a wait.
    enum class Next { Continue, Stop };

    QCoro::Task<bool> hasAccessToken();
    bool targetsAnotherServer(const QString &url) const;
    // A pass or an archive run works for one store: the connection it read
    // its rows from (DatabaseHelper::connectionId).
    static quint64 openStore();
    static bool isOpen(quint64 store);
    bool maySend(quint64 store) const;
    QCoro::Task<bool> sessionHolds(quint64 store);
    QCoro::Task<> replayQueue();
    QCoro::Task<Next> replayOne(const QueuedRequest &request, quint64 store);
    QCoro::Task<Next> retryArchived(const QVariantMap &row, const QDateTime &now, quint64 store);
    void endPass();
    void startPassDetached();
    QCoro::Task<> startPassWhenOnline();

    ApiClient *m_client = nullptr;
    SecureStorageService *m_storage = nullptr;
    QMetaObject::Connection m_subscription;
    QTimer m_timer;
    bool m_started = false; // between initialize and dispose
    bool m_inProgress = false;
    quint64 m_passStore = 0; // the running pass's
    std::optional<quint64> m_signingOutStore; // sends nothing more
    bool m_passAfterCurrent = false;
    QHash<qint64, QDateTime> m_archiveSchedule;
};
