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

const QString localSaleHeader = QStringLiteral("X-Local-Sale-ID");

bool isFullAddress(const QString &url)
{
    return url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://"));
}

// The stored headers as the request's own, less the ones named.
HttpHeaders headersFrom(const Json &stored, const QStringList &dropped)
{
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

std::optional<Json> decodedText(const QVariant &column)
{
    const QString text = column.toString();
    if (column.isNull() || text.isEmpty())
        return std::nullopt;
    return json::parse(text.toUtf8());
}

// Minutes before an archived row may be tried again, by its stored retry count.
qint64 archivePauseMinutes(qint64 retryCount)
{
    const qint64 maxMinutes = AppDurations::current().archiveBackoffMax.count() / 60000;
    return retryCount >= 4 ? maxMinutes : std::min<qint64>(5LL << retryCount, maxMinutes);
}

} // namespace

OfflineSyncService &OfflineSyncService::instance()
{
    static OfflineSyncService service;
    return service;
}

const QString &OfflineSyncService::foreignServerReason()
{
    static const QString text = QStringLiteral("Queued request targets another server and needs review.");
    return text;
}

void OfflineSyncService::initialize(ApiClient &client)
{
    initialize(client, ProviderContainer::app().read(secureStorageServiceProvider));
}

void OfflineSyncService::initialize(ApiClient &client, SecureStorageService &storage)
{
    m_client = &client;
    m_storage = &storage;
    QObject::disconnect(m_subscription);
    m_subscription = connect(&Connectivity::instance(), &Connectivity::connectivityChanged, this,
                             &OfflineSyncService::_onConnectivityChanged);
    _startPeriodicSync();
    _checkInitialConnectivity();
}

void OfflineSyncService::dispose()
{
    QObject::disconnect(m_subscription);
    m_subscription = {};
    m_timer.stop();
    m_timer.disconnect();
    m_archiveSchedule.clear();
}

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
    if (Connectivity::isConnected(kinds) && !m_inProgress)
        startPassDetached();
}

void OfflineSyncService::startPassDetached()
{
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
    m_timer.stop();
    m_timer.disconnect();
    m_timer.setInterval(AppDurations::current().syncInterval);
    connect(&m_timer, &QTimer::timeout, this, [this] { _periodicSync(); });
    m_timer.start();
}

QCoro::Task<> OfflineSyncService::_periodicSync()
{
    try {
        if (!(co_await isOnline()) || m_inProgress)
            co_return;
        co_await syncOfflineQueue();
        co_await _retryArchivedRequests();
    } catch (const std::exception &e) {
        AppLogger::error(QStringLiteral("Periodic offline sync failed"), e);
    }
}

QCoro::Task<bool> OfflineSyncService::isOnline()
{
    try {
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

QCoro::Task<> OfflineSyncService::syncOfflineQueue()
{
    if (!m_client || m_inProgress)
        co_return;
    m_inProgress = true;
    try {
        // Without a token (after an offline sign-in) every replay would be
        // refused and end the session: wait for an online sign-in instead.
        if (co_await hasAccessToken()) {
            OfflineQueueService &queue = OfflineQueueService::instance();
            queue.clearOldRequests();
            queue.deduplicateQueue();
            const std::vector<QueuedRequest> pending = queue.getPendingRequests();
            for (const QueuedRequest &request : pending) {
                if (targetsAnotherServer(request.url)) {
                    queue.archiveRequest(request.id, foreignServerReason());
                    continue;
                }
                co_await replayOne(request);
                co_await QCoro::sleepFor(AppDurations::current().replayPause);
            }
        }
    } catch (...) {
        m_inProgress = false;
        throw;
    }
    m_inProgress = false;
}

QCoro::Task<> OfflineSyncService::replayOne(const QueuedRequest &request)
{
    OfflineQueueService &queue = OfflineQueueService::instance();
    std::exception_ptr failure;
    try {
        const ApiResponse response = co_await _executeRequest(request);
        _applySuccessfulResponse(request, response);
        queue.markAsProcessed(request.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        queue.markAsFailed(request.id, errorText(failure));
}

QCoro::Task<ApiResponse> OfflineSyncService::_executeRequest(const QueuedRequest &request)
{
    if (!m_client)
        throw AppException(QStringLiteral("Backend client is not initialised"));
    ApiRequest replay;
    replay.method = request.method.toUpper();
    replay.path = request.url;
    replay.isReplay = true;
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
    const Json &localId = json::member(storedHeaders, localSaleHeader.toUtf8().constData());
    if (localId.is_null() || method.toUpper() != QLatin1String("POST") || url != QLatin1String("/sales/"))
        return;
    const Json &serverId = json::member(response.data, "id");
    if (serverId.is_null())
        return;
    DatabaseHelper::instance().replaceOfflineSaleId(json::displayText(localId), json::displayText(serverId));
}

void OfflineSyncService::_migrateLegacyPendingOperations()
{
    try {
        DatabaseHelper &helper = DatabaseHelper::instance();
        for (const QVariantMap &row : helper.getPendingOperations()) {
            if (row.value("operation_type").toString() != QLatin1String("create")
                || row.value("entity_type").toString() != QLatin1String("sale"))
                continue;
            const auto body = decodedText(row.value("payload"));
            const Json headers = {{localSaleHeader.toStdString(), row.value("entity_id").toString().toStdString()}};
            OfflineQueueService::instance().enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"), body, headers,
                                                    100, 10);
            helper.deletePendingOperation(row.value("id").toLongLong());
        }
    } catch (...) {
        // Rows converted so far stay converted.
    }
}

QCoro::Task<> OfflineSyncService::_retryArchivedRequests()
{
    try {
        if (!m_client || !(co_await hasAccessToken()))
            co_return;
        const auto rows = DatabaseHelper::instance().getFailedRequests();
        const QDateTime now = Clock::now();
        for (const QVariantMap &row : rows)
            co_await retryArchived(row, now);
    } catch (...) {
    }
}

QCoro::Task<> OfflineSyncService::retryArchived(const QVariantMap &row, const QDateTime &now)
{
    const qint64 id = row.value("id").toLongLong();
    const auto due = m_archiveSchedule.constFind(id);
    if (due != m_archiveSchedule.constEnd() && now < *due)
        co_return;
    const QString method = row.value("method").toString().toUpper();
    const QString url = row.value("url").toString();
    const bool sendsBody = method == QLatin1String("POST") || method == QLatin1String("PUT")
                           || method == QLatin1String("PATCH");
    if ((!sendsBody && method != QLatin1String("DELETE")) || targetsAnotherServer(url))
        co_return;

    bool failed = false;
    try {
        const Json storedHeaders = decodedText(row.value("headers")).value_or(Json::object());
        ApiRequest retry;
        retry.method = method;
        retry.path = url;
        retry.isReplay = true;
        retry.headers = headersFrom(storedHeaders, {QStringLiteral("Authorization"), localSaleHeader});
        const QString key = row.value("idempotency_key").toString();
        if (!key.isEmpty())
            retry.setHeader("Idempotency-Key", key.toUtf8());
        if (sendsBody)
            retry.body = decodedText(row.value("body"));
        const ApiResponse response = co_await m_client->send(std::move(retry));
        _reconcileLocalSale(method, url, storedHeaders, response);
        DatabaseHelper::instance().deleteFailedRequest(id);
        m_archiveSchedule.remove(id);
    } catch (...) {
        failed = true;
    }
    if (failed)
        m_archiveSchedule.insert(id, now.addSecs(60 * archivePauseMinutes(row.value("retry_count").toLongLong())));
}
