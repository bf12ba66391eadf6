#pragma once

#include "core/models/QueuedRequest.h"
#include "core/utils/Json.h"

#include <QString>

#include <optional>
#include <vector>

// The queue of write requests waiting for the network, kept in the
// offline_queue table of whichever database file is open. It holds no state
// of its own. Every call is synchronous and joins a transaction already open
// on the connection (DatabaseHelper::runInTransaction), so an offline sale,
// its lines and its queue row can be stored together.
class OfflineQueueService
{
public:
    static constexpr qint64 maxQueueSize = 500;
    static constexpr int evictionBatch = 10;

    static OfflineQueueService &instance();

    // Creates the queue's table and indexes in the open file when missing.
    void initialize();

    // Queues a request. Without a key, POST, PUT and PATCH get a fresh UUID;
    // without a shop, the store's current shop is used. At the size cap the
    // shop's oldest priority-0 rows make room in the archive.
    void enqueue(const QString &method, const QString &url, const std::optional<Json> &body, const Json &headers,
                 int priority, int maxRetries, const std::optional<QString> &idempotencyKey = std::nullopt,
                 const std::optional<QString> &shopId = std::nullopt);

    // The current shop's requests (all of them without a shop), highest
    // priority first, then oldest first.
    std::vector<QueuedRequest> getPendingRequests();

    void markAsProcessed(qint64 id);
    // Counts a failed replay; past the request's retry limit it is archived.
    void markAsFailed(qint64 id, const QString &error);
    // Archives every request older than the queue expiry.
    void clearOldRequests();
    // Keeps only the newest of requests with the same method, url, body and
    // idempotency key (rows without a key match each other).
    void deduplicateQueue();
    // Moves one request to the archive with the given reason.
    void archiveRequest(qint64 id, const QString &reason);
    // Deletes queued sign-in requests of every shop.
    void clearAuthRequests();

private:
    OfflineQueueService() = default;

    void evictForSpace(const std::optional<QString> &shopId);
    void archive(const QVariantMap &row, const QString &reason);
};
