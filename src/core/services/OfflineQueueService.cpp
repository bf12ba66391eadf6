/*
 * Stores, orders, retires and archives queued write requests as rows of the offline_queue table,
 * reaching the open database only through DatabaseHelper's singleton. Rows enter through enqueue,
 * which may first archive the shop's oldest priority-0 rows. The synchroniser tidies them with
 * clearOldRequests and deduplicateQueue, reads them with getPendingRequests, and ends each one
 * with markAsProcessed, markAsFailed or archiveRequest. Every move to the archive goes through
 * archive, which writes the failed-request record and deletes the queue row in one transaction, so
 * the two changes commit together.
 */
#include "core/services/OfflineQueueService.h"

#include "core/database/DatabaseHelper.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"

#include <QUuid>

#include <set>
#include <tuple>

namespace {

// An invalid QVariant becomes nullopt; any valid value is kept as its text.
std::optional<QString> textOrNone(const QVariant &value)
{
    return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The fallback applies only to an invalid value, which is how archive's defaults of 0, 0 and 3
// reach columns the row lacks.
qint64 integerOr(const QVariant &value, qint64 fallback)
{
    return value.isValid() ? value.toLongLong() : fallback;
}

// The key a replay of the row sends: its own column, else an "Idempotency-Key"
// kept in its stored headers (rows queued before the column existed).
std::optional<QString> replayKey(const QVariantMap &row)
{
    // An empty column falls through to the headers, so an empty key and a missing one are treated
    // alike.
    const QString own = row.value(QStringLiteral("idempotency_key")).toString();
    if (!own.isEmpty())
        return own;
    // Headers text that fails to parse yields no key instead of an exception, so one damaged row
    // does not stop deduplicateQueue.
    const auto headers = json::parse(row.value(QStringLiteral("headers")).toString().toUtf8());
    if (!headers || !headers->is_object())
        return std::nullopt;
    // Names match ignoring case; a matching header with empty text is skipped, so a later one can
    // still supply the key.
    for (const auto &[name, value] : headers->items()) {
        if (json::toQString(name).compare(QLatin1String("Idempotency-Key"), Qt::CaseInsensitive) != 0)
            continue;
        const QString stored = json::displayText(value);
        if (!stored.isEmpty())
            return stored;
    }
    return std::nullopt;
}

// Turns an optional into a bound parameter: nullopt becomes an empty QVariant.
QVariant optional(const std::optional<QString> &value)
{
    return value ? QVariant(*value) : QVariant();
}

} // namespace

// Function-local static, built on first use; it holds no data, so every call reads the database
// afresh.
OfflineQueueService &OfflineQueueService::instance()
{
    static OfflineQueueService service;
    return service;
}

// Table creation is left to DatabaseHelper, which acts on whichever file is open now.
void OfflineQueueService::initialize()
{
    DatabaseHelper::instance().ensureQueueTable();
}

void OfflineQueueService::enqueue(const QString &method, const QString &url, const std::optional<Json> &body,
                                  const Json &headers, int priority, int maxRetries,
                                  const std::optional<QString> &idempotencyKey, const std::optional<QString> &shopId)
{
    // A row whose headers are not an object could never be read back.
    if (!headers.is_null() && !headers.is_object())
        throw FormatException(QStringLiteral("Queued request headers must be a JSON object"));
    DatabaseHelper &helper = DatabaseHelper::instance();
    // An explicit shop wins, so the interceptor's rows keep the shop they were sent for even after
    // a switch; only a missing one falls back to the current shop, which may itself be absent.
    const std::optional<QString> shop = shopId ? shopId : helper.currentShopId();
    std::optional<QString> key = idempotencyKey;
    const QString verb = method.toUpper();
    // The verb is compared upper-cased, so "post" also gets a key, while GET and DELETE get none.
    // Example: enqueue("post", "/sales/", …) without a key stores a new brace-less UUID.
    if (!key && (verb == QLatin1String("POST") || verb == QLatin1String("PUT") || verb == QLatin1String("PATCH")))
        key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Null headers are stored as "{}", so the column always holds an object's text.
    const QString headersText = headers.is_object() ? QString::fromUtf8(json::dump(headers)) : QStringLiteral("{}");
    // A missing body and a JSON-null body both store no value, so the replay sends no body.
    const QVariant bodyText = body && !body->is_null() ? QVariant(QString::fromUtf8(json::dump(*body))) : QVariant();

    // The eviction and the new row commit together, with one disk sync.
    helper.runInTransaction([&](sqlite::Database &db) {
        // Uses the shop decided above, not the caller's argument, so a row whose shop was filled
        // in is counted against that shop's cap too.
        evictForSpace(shop);
        // INSERT OR REPLACE means a clash with any uniqueness rule of the table replaces the older
        // row rather than failing the insert; retry_count always starts at 0 and user_id is always
        // NULL.
        db.run(QStringLiteral("INSERT OR REPLACE INTO offline_queue (method, url, headers, body, idempotency_key, "
                              "priority, retry_count, max_retries, created_at, shop_id, user_id) "
                              "VALUES (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, NULL)"),
               {method, url, headersText, bodyText, optional(key), priority, maxRetries, Clock::nowMs(),
                optional(shop)});
    });
}

// Worked example: at 500 rows for the shop the count is not below maxQueueSize, so up to the 10
// oldest priority-0 rows, ties broken by id, are archived; at 499 nothing moves. Interceptor POSTs
// (priority 1) and converted sales (100) are never chosen.
void OfflineQueueService::evictForSpace(const std::optional<QString> &shopId)
{
    if (!shopId)
        return; // rows without a shop are never counted against a cap
    sqlite::Database &db = DatabaseHelper::instance().database();
    const qint64 count =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM offline_queue WHERE shop_id = ?"), {*shopId}).toLongLong();
    if (count < maxQueueSize)
        return;
    // Only priority-0 rows give way; the new request is queued regardless.
    const auto victims = db.query(QStringLiteral("SELECT * FROM offline_queue WHERE shop_id = ? AND priority = 0 "
                                                 "ORDER BY created_at ASC, id ASC LIMIT ?"),
                                  {*shopId, evictionBatch});
    for (const QVariantMap &row : victims)
        archive(row, QStringLiteral("Queue size limit exceeded"));
}

// Copies every column into a FailedRequest, with 0, 0 and 3 for a missing priority, retry count
// and retry limit, and the reason as its failure text.
void OfflineQueueService::archive(const QVariantMap &row, const QString &reason)
{
    DatabaseHelper::FailedRequest failed;
    failed.method = row.value(QStringLiteral("method")).toString();
    failed.url = row.value(QStringLiteral("url")).toString();
    failed.headers = textOrNone(row.value(QStringLiteral("headers")));
    failed.body = textOrNone(row.value(QStringLiteral("body")));
    failed.priority = integerOr(row.value(QStringLiteral("priority")), 0);
    failed.retryCount = integerOr(row.value(QStringLiteral("retry_count")), 0);
    failed.maxRetries = integerOr(row.value(QStringLiteral("max_retries")), 3);
    // created_at has no fallback: a missing value reads as 0.
    failed.createdAt = row.value(QStringLiteral("created_at")).toLongLong();
    failed.failureReason = reason;
    failed.shopId = textOrNone(row.value(QStringLiteral("shop_id")));
    failed.userId = textOrNone(row.value(QStringLiteral("user_id")));
    failed.idempotencyKey = textOrNone(row.value(QStringLiteral("idempotency_key")));

    DatabaseHelper &helper = DatabaseHelper::instance();
    // The archive insert and the queue delete run in one transaction, so a row is never left both
    // queued and archived.
    helper.runInTransaction([&](sqlite::Database &db) {
        helper.addFailedRequest(failed);
        db.run(QStringLiteral("DELETE FROM offline_queue WHERE id = ?"), {row.value(QStringLiteral("id"))});
    });
}

// With a shop open, rows with a NULL shop are left out; with none, every shop's rows come back.
// Equal priority and time fall to the lower id, i.e. insertion order.
std::vector<QueuedRequest> OfflineQueueService::getPendingRequests()
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    sqlite::Database &db = helper.database();
    const auto shop = helper.currentShopId();
    const QString order = QStringLiteral(" ORDER BY priority DESC, created_at ASC, id ASC");
    const auto rows = shop ? db.query(QStringLiteral("SELECT * FROM offline_queue WHERE shop_id = ?") + order, {*shop})
                           : db.query(QStringLiteral("SELECT * FROM offline_queue") + order);
    std::vector<QueuedRequest> requests;
    requests.reserve(rows.size());
    for (const QVariantMap &row : rows)
        requests.push_back(QueuedRequest::fromMap(row));
    return requests;
}

// An id no longer queued simply deletes nothing.
void OfflineQueueService::markAsProcessed(qint64 id)
{
    DatabaseHelper::instance().database().run(QStringLiteral("DELETE FROM offline_queue WHERE id = ?"), {id});
}

// Worked example with maxRetries 3: failures at counts 0, 1 and 2 raise the count to 3 and keep
// the row; the next failure finds 3 not below 3 and archives the row with this error as its
// reason. A row already gone is ignored.
void OfflineQueueService::markAsFailed(qint64 id, const QString &error)
{
    sqlite::Database &db = DatabaseHelper::instance().database();
    const auto rows = db.query(QStringLiteral("SELECT * FROM offline_queue WHERE id = ?"), {id});
    if (rows.empty())
        return;
    const QueuedRequest request = QueuedRequest::fromMap(rows.front());
    if (request.retryCount < request.maxRetries) {
        db.run(QStringLiteral("UPDATE offline_queue SET retry_count = ?, last_attempt = ?, error_message = ? "
                              "WHERE id = ?"),
               {request.retryCount + 1, Clock::nowMs(), error, id});
        return;
    }
    archive(rows.front(), error);
}

// An id no longer queued is ignored.
void OfflineQueueService::archiveRequest(qint64 id, const QString &reason)
{
    const auto rows = DatabaseHelper::instance().database().query(
        QStringLiteral("SELECT * FROM offline_queue WHERE id = ?"), {id});
    if (!rows.empty())
        archive(rows.front(), reason);
}

void OfflineQueueService::clearOldRequests()
{
    // Age is measured from created_at, not the last attempt, and every shop's rows in the file are
    // checked, not only the current shop's.
    const qint64 cutoff = Clock::nowMs() - AppDurations::current().queueExpiry.count();
    const auto rows = DatabaseHelper::instance().database().query(
        QStringLiteral("SELECT * FROM offline_queue WHERE created_at < ? ORDER BY id"), {cutoff});
    // Each expired row is archived in its own transaction.
    for (const QVariantMap &row : rows)
        archive(row, QStringLiteral("Queued request is older than seven days and needs review."));
}

// Walks rows newest first, so the first row seen for an identity is the one kept and every older
// match is collected for deletion.
void OfflineQueueService::deduplicateQueue()
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    sqlite::Database &db = helper.database();
    const QString columns = QStringLiteral("SELECT id, method, url, body, headers, idempotency_key FROM offline_queue");
    const QString newestFirst = QStringLiteral(" ORDER BY id DESC");
    const auto shop = helper.currentShopId();
    const auto rows = shop ? db.query(columns + QStringLiteral(" WHERE shop_id = ?") + newestFirst, {*shop})
                           : db.query(columns + newestFirst);

    // Two rows are one write only when their replays would send the same
    // request under the same key: equal bodies under different keys are
    // distinct writes (two equal payments), and both must reach the backend.
    using Identity = std::tuple<QString, QString, std::optional<QString>, std::optional<QString>>;
    std::set<Identity> seen;
    std::vector<qint64> older;
    for (const QVariantMap &row : rows) {
        // Example: two POST /sales/ rows with equal bodies and no key match, and the older is
        // deleted; under keys "a" and "b" both stay. A key kept only in the headers counts the
        // same as the column.
        Identity identity{row.value(QStringLiteral("method")).toString(), row.value(QStringLiteral("url")).toString(),
                          textOrNone(row.value(QStringLiteral("body"))), replayKey(row)};
        if (!seen.insert(std::move(identity)).second)
            older.push_back(row.value(QStringLiteral("id")).toLongLong());
    }
    if (older.empty())
        return;
    // All deletions commit in one transaction; duplicates are dropped outright, not archived.
    helper.runInTransaction([&](sqlite::Database &tx) {
        for (const qint64 id : older)
            tx.run(QStringLiteral("DELETE FROM offline_queue WHERE id = ?"), {id});
    });
}

void OfflineQueueService::clearAuthRequests()
{
    // Matches by substring anywhere in the url, so full addresses and prefixed paths match too;
    // the rows are deleted, not archived.
    DatabaseHelper::instance().database().run(QStringLiteral(
        "DELETE FROM offline_queue WHERE url LIKE '%/auth/login%' OR url LIKE '%/auth/logout%' "
        "OR url LIKE '%/auth/verify%' OR url LIKE '%/auth/token/refresh%' OR url LIKE '%/auth/register%'"));
}
