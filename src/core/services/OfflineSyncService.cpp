/*
 * Replays the offline queue against the backend and retries archived requests, triggered by
 * connectivity changes, a periodic timer and sign-in. A pass records the open file's connection id
 * as its store and, before each request, checks that the store is still open, not being signed out
 * and that a token exists; any change stops the pass and leaves the remaining rows in their own
 * file. m_inProgress lets one queue pass run at a time, and a pass asked for a newly opened store
 * while another runs is started by endPass. Successful sale posts are reconciled with their local
 * sale id; failures go to the queue's retry count, or to m_archiveSchedule's back-off for archived
 * rows. initialize must come first, since the client and storage pointers are set there.
 */
#include "core/services/OfflineSyncService.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/Connectivity.h"
#include "core/services/OfflineQueueService.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "core/utils/AppLogger.h"
#include "core/utils/Clock.h"

#include <QCoroTimer>

namespace {

// Carries a converted sale's local id; stripped before any send and read back by
// _reconcileLocalSale.
const QString localSaleHeader = QStringLiteral("X-Local-Sale-ID");

// Only absolute http or https urls can point elsewhere; relative paths are always treated as the
// backend's own.
bool isFullAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

// The stored headers as the request's own, less the ones named.
HttpHeaders headersFrom(const Json &stored, const QStringList &dropped)
{
    // Non-object stored headers give no headers at all; names are dropped ignoring case, and each
    // value is sent as its display text.
    HttpHeaders headers;
    if (!stored.is_object())
        return headers;
    for (const auto &[name, value] : stored.items()) {
        const QString key = json::toQString(name);
        if (std::any_of(dropped.begin(), dropped.end(),
                        [&](const QString &d) { return d.compare(key, Qt::CaseInsensitive) == 0; }))
            continue;
        headers.append({key.toUtf8(), json::displayText(value).toUtf8()});
    }
    return headers;
}

// The JSON a stored text column holds; text that does not decode fails.
Json decodedText(const QVariant &column)
{
    // Failure is thrown rather than returned, so the caller's catch decides how much one bad row
    // stops.
    const auto value = json::parse(column.toString().toUtf8());
    if (!value)
        throw FormatException(QStringLiteral("Stored JSON does not decode"));
    return *value;
}

// Null or empty text stores nothing.
bool isBlank(const QVariant &column)
{
    return column.isNull() || column.toString().isEmpty();
}

// The status of the reply a failure carries, if any.
std::optional<int> statusOf(const std::exception_ptr &failure)
{
    // Rethrowing is the only way to inspect an exception_ptr; no failure, or any other exception
    // type, has no status.
    if (!failure)
        return std::nullopt;
    try {
        std::rethrow_exception(failure);
    } catch (const TransportFailure &transport) {
        return transport.statusCode();
    } catch (...) {
    }
    return std::nullopt;
}

// A 401 that reaches the caller was not cured by a refresh: the session is
// over. A request refused because its session had already ended says the same.
bool endedTheSession(const std::exception_ptr &failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const TransportFailure &transport) {
        return transport.sessionEnded() || transport.statusCode() == 401;
    } catch (...) {
    }
    return false;
}

// A replayed DELETE answered 404 or 410 finds its record gone: an earlier
// send of it succeeded (its reply lost) or the record was removed otherwise.
// Either way it has done what it asked, and sending it again never succeeds.
bool removalIsDone(const QString &upperMethod, const std::exception_ptr &failure)
{
    if (upperMethod != QLatin1String("DELETE"))
        return false;
    const std::optional<int> status = statusOf(failure);
    // A missing status compares unequal to both, so a DELETE that failed without a reply is not
    // treated as done.
    return status == 404 || status == 410;
}

// An archived row's stored headers: none when blank, else a JSON object.
Json archivedHeaders(const QVariantMap &row)
{
    // Blank headers become an empty object; non-object JSON throws, and retryArchived counts that
    // as a failed attempt.
    if (isBlank(row.value("headers")))
        return Json::object();
    Json headers = decodedText(row.value("headers"));
    if (!headers.is_object())
        throw FormatException(QStringLiteral("Stored headers are not an object"));
    return headers;
}

// An archived row as the request to send again. A stored body or headers
// that do not decode fail here: the request is never sent without them.
ApiRequest archivedRequest(const QVariantMap &row, const QString &upperMethod, const Json &storedHeaders)
{
    // isReplay keeps the interceptor from queueing it again on a network failure; a stored
    // Authorization is dropped along with the local sale header, so no stored token is sent.
    ApiRequest retry;
    retry.method = upperMethod;
    retry.path = row.value("url").toString();
    retry.isReplay = true;
    // A NULL shop leaves requiredShopId unset.
    if (!row.value("shop_id").isNull())
        retry.requiredShopId = row.value("shop_id").toString();
    retry.headers = headersFrom(storedHeaders, {QStringLiteral("Authorization"), localSaleHeader});
    const QString key = row.value("idempotency_key").toString();
    // With an empty key column, whatever key the stored headers held is sent.
    if (!key.isEmpty())
        retry.setHeader("Idempotency-Key", key.toUtf8());
    // A DELETE never carries a body, even when one was stored.
    if (upperMethod != QLatin1String("DELETE") && !isBlank(row.value("body")))
        retry.body = decodedText(row.value("body"));
    return retry;
}

// Minutes before an archived row may be tried again, by its stored retry count.
qint64 archivePauseMinutes(qint64 retryCount)
{
    // Example: retry counts 0, 1, 2 and 3 give 5, 10, 20 and 40 minutes, each capped at
    // archiveBackoffMax in whole minutes; 4 and above take the cap directly, which also keeps the
    // shift bounded.
    const qint64 maxMinutes = AppDurations::current().archiveBackoffMax.count() / 60000;
    return retryCount >= 4 ? maxMinutes : std::min<qint64>(5LL << retryCount, maxMinutes);
}

} // namespace

OfflineSyncService &OfflineSyncService::instance()
{
    static OfflineSyncService service;
    return service;
}

// A function-local static, so the returned reference stays valid for the program's lifetime.
const QString &OfflineSyncService::foreignServerReason()
{
    static const QString text = QStringLiteral("Queued request targets another server and needs review.");
    return text;
}

// Reads the storage service from the application's container; the overload below takes it
// directly.
void OfflineSyncService::initialize(ApiClient &client)
{
    initialize(client, ProviderContainer::app().read(secureStorageServiceProvider));
}

void OfflineSyncService::initialize(ApiClient &client, SecureStorageService &storage)
{
    m_client = &client;
    m_storage = &storage;
    m_started = true;
    // Dropping the earlier connection first means a repeated initialize never subscribes twice.
    QObject::disconnect(m_subscription);
    m_subscription = connect(&Connectivity::instance(), &Connectivity::connectivityChanged, this,
                             &OfflineSyncService::_onConnectivityChanged);
    _startPeriodicSync();
    // The returned task is not awaited, so start-up continues while the first check runs.
    _checkInitialConnectivity();
}

// Clearing m_started stops endPass and syncAfterSignIn from starting anything new; a pass already
// running is not cancelled and still ends through endPass. Clearing the schedule makes every
// archived row due again.
void OfflineSyncService::dispose()
{
    m_started = false;
    m_passAfterCurrent = false;
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_timer.stop();
    m_timer.disconnect();
    m_archiveSchedule.clear();
}

// The legacy conversion runs before the first connectivity check, so converted sales are queued
// before the first pass; any failure ends this start-up step quietly.
QCoro::Task<> OfflineSyncService::_checkInitialConnectivity()
{
    try {
        _migrateLegacyPendingOperations();
        const QStringList kinds = co_await Connectivity::instance().checkConnectivity();
        _onConnectivityChanged(kinds);
    } catch (...) {
    }
}

void OfflineSyncService::_onConnectivityChanged(const QStringList &kinds)
{
    // Skipped while a pass runs; the timer or a later change starts the next one.
    if (Connectivity::isConnected(kinds) && !m_inProgress)
        startPassDetached();
}

// Does nothing before initialize or after dispose. With no pass running, one starts once the
// network is seen; otherwise a follow-up is requested only when the running pass belongs to a
// store no longer open, because a pass of the current store already covers it.
void OfflineSyncService::syncAfterSignIn()
{
    if (!m_started)
        return;
    if (!m_inProgress) {
        startPassWhenOnline();
        return;
    }
    // The running pass stops at the switch of file; this store's pass follows.
    if (!isOpen(m_passStore))
        m_passAfterCurrent = true;
}

void OfflineSyncService::stopForSignOut()
{
    // Connection ids are never reused: the next sign-in's store sends again.
    m_signingOutStore = DatabaseHelper::instance().connectionId();
}

QCoro::Task<> OfflineSyncService::startPassWhenOnline()
{
    const bool online = co_await isOnline();
    // m_inProgress is checked again after the await, since a pass may have started while
    // connectivity was checked.
    if (online && !m_inProgress)
        startPassDetached();
}

void OfflineSyncService::startPassDetached()
{
    // The service pointer is a parameter, not a capture, so it lives in the coroutine frame after
    // the temporary lambda is destroyed; errors are logged, not rethrown.
    [](OfflineSyncService *self) -> QCoro::Task<> {
        try {
            co_await self->syncOfflineQueue();
        } catch (const std::exception &e) {
            AppLogger::error(QStringLiteral("Offline queue replay failed"), e);
        }
    }(this);
}

void OfflineSyncService::_startPeriodicSync()
{
    // Stopping and disconnecting first keeps a second initialize from leaving two timeout
    // connections.
    m_timer.stop();
    m_timer.disconnect();
    m_timer.setInterval(AppDurations::current().syncInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { _periodicSync(); });
    m_timer.start();
}

QCoro::Task<> OfflineSyncService::_periodicSync()
{
    try {
        // A running pass makes the whole tick skip, archived retries included.
        if (!(co_await isOnline()) || m_inProgress)
            co_return;
        co_await syncOfflineQueue();
        // Archived requests are retried only here, on the timer, after the queue pass.
        co_await _retryArchivedRequests();
    } catch (const std::exception &e) {
        AppLogger::error(QStringLiteral("Periodic offline sync failed"), e);
    }
}

QCoro::Task<bool> OfflineSyncService::isOnline()
{
    try {
        // A failed check counts as offline.
        co_return Connectivity::isConnected(co_await Connectivity::instance().checkConnectivity());
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<bool> OfflineSyncService::hasAccessToken()
{
    // No co_await inside a conditional expression: GCC 12 mis-handles its temporaries.
    if (!m_storage)
        co_return false;
    const std::optional<QString> token = co_await m_storage->getAccessToken();
    co_return token && !token->isEmpty();
}

bool OfflineSyncService::targetsAnotherServer(const QString &url) const
{
    return isFullAddress(url) && !m_client->isOwnBackend(QUrl(url));
}

quint64 OfflineSyncService::openStore()
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    // database() is called before the id is read, so the id belongs to the connection a pass will
    // use.
    helper.database();
    return helper.connectionId();
}

bool OfflineSyncService::isOpen(quint64 store)
{
    return DatabaseHelper::instance().connectionId() == store;
}

// Still open, and its session is not being signed out.
bool OfflineSyncService::maySend(quint64 store) const
{
    return isOpen(store) && m_signingOutStore != store;
}

// The store may still send and a session still holds a token.
QCoro::Task<bool> OfflineSyncService::sessionHolds(quint64 store)
{
    if (!maySend(store))
        co_return false;
    const bool signedIn = co_await hasAccessToken();
    // maySend is checked again after the await: the store may have closed or begun signing out
    // while the token was read.
    co_return signedIn && maySend(store);
}

QCoro::Task<> OfflineSyncService::syncOfflineQueue()
{
    // Without a client, or with a pass running, returns at once and emits no replayEnded.
    if (!m_client || m_inProgress)
        co_return;
    m_inProgress = true;
    try {
        co_await replayQueue();
    } catch (...) {
        // endPass runs on both paths, so m_inProgress never stays set after a failure; the failure
        // is then rethrown.
        endPass();
        throw;
    }
    endPass();
}

void OfflineSyncService::endPass()
{
    m_inProgress = false;
    Q_EMIT replayEnded();
    // exchange reads and clears the follow-up flag in one step, so each request starts at most one
    // follow-up, which still waits for connectivity.
    if (std::exchange(m_passAfterCurrent, false) && m_started)
        startPassWhenOnline();
}

QCoro::Task<> OfflineSyncService::replayQueue()
{
    // m_passStore is set before any await so syncAfterSignIn can compare against it while this
    // pass runs.
    const quint64 store = openStore();
    m_passStore = store;
    // Without a token (after an offline sign-in) every replay would be
    // refused and end the session: wait for an online sign-in instead.
    if (!(co_await sessionHolds(store)))
        co_return;
    OfflineQueueService &queue = OfflineQueueService::instance();
    // Expiry and deduplication run before the list is read, so expired and duplicate rows are
    // never sent.
    queue.clearOldRequests();
    queue.deduplicateQueue();
    const std::vector<QueuedRequest> pending = queue.getPendingRequests();
    for (const QueuedRequest &request : pending) {
        if (!(co_await sessionHolds(store)))
            co_return;
        // A foreign-address row is archived without being sent and without the pause.
        if (targetsAnotherServer(request.url)) {
            queue.archiveRequest(request.id, foreignServerReason());
            continue;
        }
        if (co_await replayOne(request, store) == Next::Stop)
            co_return;
        // The pause follows each sent request, spacing the calls to the backend.
        co_await QCoro::sleepFor(AppDurations::current().replayPause);
    }
}

// Stops without touching the row when the store closed or the session ended; deletes it when the
// send succeeded or a DELETE found its record gone; otherwise counts a failure. A reconcile error
// after a successful send is also counted, so the row is sent again under its key.
QCoro::Task<OfflineSyncService::Next> OfflineSyncService::replayOne(const QueuedRequest &request, quint64 store)
{
    std::optional<ApiResponse> response;
    std::exception_ptr failure;
    try {
        response = co_await _executeRequest(request);
    } catch (...) {
        failure = std::current_exception();
    }
    // After a sign-out or a switch of shop the row stays as it was in its own
    // file; its idempotency key makes the next send of it harmless.
    if (!isOpen(store) || endedTheSession(failure))
        co_return Next::Stop;

    OfflineQueueService &queue = OfflineQueueService::instance();
    if (removalIsDone(request.method.toUpper(), failure)) {
        queue.markAsProcessed(request.id);
        co_return Next::Continue;
    }
    if (response) {
        try {
            _applySuccessfulResponse(request, *response);
            queue.markAsProcessed(request.id);
            co_return Next::Continue;
        } catch (...) {
            failure = std::current_exception();
        }
    }
    queue.markAsFailed(request.id, errorText(failure));
    co_return Next::Continue;
}

QCoro::Task<ApiResponse> OfflineSyncService::_executeRequest(const QueuedRequest &request)
{
    // Example: a stored "patch" goes as PATCH with its body; GET and DELETE go without a body; any
    // other verb throws before sending and is counted as a failed attempt.
    if (!m_client)
        throw AppException(QStringLiteral("Backend client is not initialised"));
    ApiRequest replay;
    replay.method = request.method.toUpper();
    replay.path = request.url;
    replay.isReplay = true;
    replay.requiredShopId = request.shopId;
    // Only the local sale header is dropped; the stored idempotency key is then set from its own
    // column.
    replay.headers = headersFrom(request.headers.value_or(Json::object()), {localSaleHeader});
    if (request.idempotencyKey && !request.idempotencyKey->isEmpty())
        replay.setHeader("Idempotency-Key", request.idempotencyKey->toUtf8());
    if (replay.method == QLatin1String("POST") || replay.method == QLatin1String("PUT")
        || replay.method == QLatin1String("PATCH"))
        replay.body = request.body;
    else if (replay.method != QLatin1String("GET") && replay.method != QLatin1String("DELETE"))
        throw AppException(QStringLiteral("Unsupported HTTP method: ") + request.method);
    co_return co_await m_client->send(std::move(replay));
}

void OfflineSyncService::_applySuccessfulResponse(const QueuedRequest &request, const ApiResponse &response)
{
    _reconcileLocalSale(request.method, request.url, request.headers.value_or(Json::object()), response);
}

void OfflineSyncService::_reconcileLocalSale(const QString &method, const QString &url, const Json &storedHeaders,
                                             const ApiResponse &response)
{
    // Only a POST to exactly "/sales/" that carried a local sale id and got an "id" back rewrites
    // the local sale; a full address or any other path does not match.
    const Json &localId = json::member(storedHeaders, localSaleHeader.toUtf8().constData());
    if (localId.is_null() || method.toUpper() != QLatin1String("POST") || url != QLatin1String("/sales/"))
        return;
    const Json &serverId = json::member(response.data, "id");
    if (serverId.is_null())
        return;
    DatabaseHelper::instance().replaceOfflineSaleId(json::displayText(localId), json::displayText(serverId));
}

// Converts old pending "create sale" operations into queue rows with priority 100 and 10 retries,
// above the interceptor's 1, so they replay first; each carries its local id in the local sale
// header. Other operation types are left in place.
void OfflineSyncService::_migrateLegacyPendingOperations()
{
    try {
        DatabaseHelper &helper = DatabaseHelper::instance();
        for (const QVariantMap &row : helper.getPendingOperations()) {
            if (row.value("operation_type").toString() != QLatin1String("create")
                || row.value("entity_type").toString() != QLatin1String("sale"))
                continue;
            const Json body = decodedText(row.value("payload")); // one that does not decode ends the conversion
            const Json headers = {{localSaleHeader.toStdString(), row.value("entity_id").toString().toStdString()}};
            OfflineQueueService::instance().enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"), body, headers,
                                                    100, 10);
            // The old record is deleted only after its queue row is written.
            helper.deletePendingOperation(row.value("id").toLongLong());
        }
    } catch (...) {
        // Rows converted so far stay converted.
    }
}

// Runs on the timer after a queue pass; any failure ends the run quietly, and replayEnded is
// emitted however it ended.
QCoro::Task<> OfflineSyncService::_retryArchivedRequests()
{
    try {
        if (!m_client)
            co_return;
        const quint64 store = openStore();
        if (!(co_await sessionHolds(store)))
            co_return;
        // The rows are read once; a row archived during the loop waits for the next tick.
        const auto rows = DatabaseHelper::instance().getFailedRequests();
        const QDateTime now = Clock::now();
        for (const QVariantMap &row : rows) {
            if (!(co_await sessionHolds(store)))
                break;
            if (co_await retryArchived(row, now, store) == Next::Stop)
                break;
        }
    } catch (...) {
    }
    Q_EMIT replayEnded();
}

// A row inside its back-off window is skipped. Only POST, PUT, PATCH and DELETE to the backend are
// retried; other rows stay archived untouched.
QCoro::Task<OfflineSyncService::Next> OfflineSyncService::retryArchived(const QVariantMap &row, const QDateTime &now,
                                                                         quint64 store)
{
    const qint64 id = row.value("id").toLongLong();
    const auto due = m_archiveSchedule.constFind(id);
    if (due != m_archiveSchedule.constEnd() && now < *due)
        co_return Next::Continue;
    const QString method = row.value("method").toString().toUpper();
    const QString url = row.value("url").toString();
    const bool sendsBody = method == QLatin1String("POST") || method == QLatin1String("PUT")
                           || method == QLatin1String("PATCH");
    if ((!sendsBody && method != QLatin1String("DELETE")) || targetsAnotherServer(url))
        co_return Next::Continue;

    std::exception_ptr failure;
    try {
        const Json storedHeaders = archivedHeaders(row);
        ApiRequest retry = archivedRequest(row, method, storedHeaders);
        const ApiResponse response = co_await m_client->send(std::move(retry));
        // The store is checked right after the reply, before any local write, so a success for a
        // closed file is never recorded in another.
        if (!isOpen(store))
            co_return Next::Stop;
        _reconcileLocalSale(method, url, storedHeaders, response);
        DatabaseHelper::instance().deleteFailedRequest(id);
        m_archiveSchedule.remove(id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return Next::Continue;
    if (!isOpen(store) || endedTheSession(failure))
        co_return Next::Stop;
    if (removalIsDone(method, failure)) {
        DatabaseHelper::instance().deleteFailedRequest(id);
        m_archiveSchedule.remove(id);
        co_return Next::Continue;
    }
    // The pause comes from the row's stored retry_count, which this loop does not change: a row
    // archived at count 3 waits 40 minutes after each failure. The schedule lives only in memory,
    // so every row is due again after dispose or a restart.
    m_archiveSchedule.insert(id, now.addSecs(60 * archivePauseMinutes(row.value("retry_count").toLongLong())));
    co_return Next::Continue;
}
