#include "core/services/OfflineQueueInterceptor.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/AuthInterceptor.h"
#include "core/services/OfflineQueueService.h"

namespace {

bool isWrite(const QString &upperMethod)
{
    static const QStringList writes{"POST", "PUT", "PATCH", "DELETE"};
    return writes.contains(upperMethod);
}

// The headers a queued copy keeps: never the token or the shop.
Json storedHeaders(const ApiRequest &request)
{
    Json headers = Json::object();
    for (const auto &[name, value] : request.headers) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0
            || name.compare("X-Shop-ID", Qt::CaseInsensitive) == 0)
            continue;
        headers[name.toStdString()] = value.toStdString();
    }
    return headers;
}

// The shop the request was sent for: its "X-Shop-ID", set before it left.
std::optional<QString> shopOf(const ApiRequest &request)
{
    const QByteArray shopId = request.header("X-Shop-ID");
    return shopId.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(shopId));
}

// A reset is asked for while signed out: a kept copy would wait in the
// start-up file, which no shop's pass reads, so it fails like a sign-in.
bool isPasswordReset(const QUrl &url)
{
    return url.path().contains(QLatin1String("/auth/reset-password"));
}

} // namespace

bool OfflineQueueInterceptor::isNetworkFailure(const TransportFailure &failure)
{
    return failure.kind() == TransportFailureKind::ConnectionError
           || failure.kind() == TransportFailureKind::ConnectionTimeout
           || failure.optMessage().value_or(QString()).contains(QLatin1String("SocketException"));
}

bool OfflineQueueInterceptor::carriesPassword(const ApiRequest &request)
{
    if (!request.body || !request.body->is_object())
        return false;
    for (const char *key : {"password", "old_password", "new_password", "new_password_confirm"}) {
        if (request.body->contains(key))
            return true;
    }
    return false;
}

bool OfflineQueueInterceptor::shouldQueue(const ApiRequest &request, const TransportFailure &failure) const
{
    return isNetworkFailure(failure) && isWrite(request.upperMethod()) && !request.isReplay
           && !request.skipOfflineQueue && !request.multipart && !AuthInterceptor::isSignInCall(request.url)
           && !isPasswordReset(request.url) && !carriesPassword(request);
}

QCoro::Task<ErrorOutcome> OfflineQueueInterceptor::onError(const ApiRequest &request, TransportFailure failure)
{
    // Only the pass of the shop the request was sent for replays it: without a
    // shop there is no file it would ever be sent from.
    const std::optional<QString> shop = shopOf(request);
    if (!shop || !shouldQueue(request, failure))
        co_return ErrorOutcome::next(std::move(failure));
    try {
        // A request for our backend is kept relative, so its replay follows the
        // base address configured then.
        const QString url = m_owner.relativePath(request.url).value_or(request.url.toString(QUrl::FullyEncoded));
        const QByteArray key = request.header("Idempotency-Key");
        // The till may have switched shop or signed out while the request was
        // under way: the row still goes into the file of its own shop.
        DatabaseHelper::instance().runInShopFile(*shop, [&] {
            OfflineQueueService::instance().enqueue(
                request.method, url, request.body, storedHeaders(request),
                request.upperMethod() == QLatin1String("POST") ? 1 : 0, 3,
                key.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(key)), shop);
        });
        failure.setQueuedOffline(true);
    } catch (...) {
        // Not kept: the caller's failure stays as it was.
    }
    co_return ErrorOutcome::next(std::move(failure));
}
