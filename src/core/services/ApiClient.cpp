/*
 * Builds requests against a base URL, sends them through a transport, and runs interceptors around
 * each send. send sets the URL and default headers, lets each interceptor see the request in
 * order, then sends through sendDirect, which turns a non-2xx status into a TransportFailure. On
 * failure, each interceptor in turn may resolve it with a response, reject it, or pass a failure
 * on to the next; if all pass, the last failure is thrown. Each response that is returned, sent or
 * resolved, goes to every interceptor's onResponse. get, post, put, patch and del only fill in the
 * method, path, query and body.
 */
#include "core/services/ApiClient.h"

namespace {

QString encodedQuery(const QList<QPair<QString, QString>> &query)
{
    QStringList items;
    for (const auto &[key, value] : query)
        items << QString::fromLatin1(QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value));
    return items.join(QLatin1Char('&'));
}

bool isAbsolute(const QString &path)
{
    return path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
}

} // namespace

ApiClient::ApiClient(Options options, std::shared_ptr<HttpTransport> transport)
    : m_options(std::move(options)), m_transport(std::move(transport))
{
}

void ApiClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QUrl ApiClient::resolve(const QString &path, const QList<QPair<QString, QString>> &query) const
{
    QUrl url;
    // An http(s) URL, or any path when there is no base URL, is taken as given; otherwise the
    // base's own query is replaced by the path's.
    if (isAbsolute(path) || m_options.baseUrl.isEmpty()) {
        url = QUrl(path);
    } else {
        url = m_options.baseUrl;
        QString base = url.path();
        if (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        const qsizetype queryStart = path.indexOf(QLatin1Char('?'));
        // Tolerant: an id segment arrives percent-encoded ("a%2Fb") and stays so.
        url.setPath(base + (queryStart < 0 ? path : path.left(queryStart)), QUrl::TolerantMode);
        url.setQuery(queryStart < 0 ? QString() : path.mid(queryStart + 1), QUrl::TolerantMode);
    }
    if (!query.isEmpty()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        // Extra pairs follow any query already in the path: "x=1" plus {{"y", "2"}} gives
        // "x=1&y=2".
        url.setQuery((existing.isEmpty() ? QString() : existing + QLatin1Char('&')) + encodedQuery(query),
                     QUrl::TolerantMode);
    }
    return url;
}

bool ApiClient::isOwnBackend(const QUrl &url) const
{
    const QUrl &base = m_options.baseUrl;
    return !base.isEmpty() && url.scheme() == base.scheme() && url.host() == base.host()
           && url.port(base.scheme() == QLatin1String("https") ? 443 : 80)
                  == base.port(base.scheme() == QLatin1String("https") ? 443 : 80);
}

std::optional<QString> ApiClient::relativePath(const QUrl &url) const
{
    if (!isOwnBackend(url))
        return std::nullopt;
    QString base = m_options.baseUrl.path();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.startsWith(base))
        return std::nullopt;
    QString relative = path.mid(base.size());
    if (url.hasQuery())
        relative += QLatin1Char('?') + url.query(QUrl::FullyEncoded);
    return relative;
}

void ApiClient::prepare(ApiRequest &request) const
{
    request.url = resolve(request.path, request.query);
    for (const auto &[name, value] : m_options.defaultHeaders) {
        if (!request.hasHeader(name))
            request.setHeader(name, value);
    }
}

QCoro::Task<ApiResponse> ApiClient::sendDirect(ApiRequest request)
{
    // A request whose url is already set is sent as it is, without being resolved again or given
    // default headers.
    if (request.url.isEmpty())
        prepare(request);
    ApiResponse response = co_await m_transport->send(request, m_options.timeouts);
    // Only 200 to 299 succeed; the failure carries the status, parsed data, raw body and headers
    // for the error interceptors.
    if (response.statusCode < 200 || response.statusCode > 299) {
        HttpReplyInfo reply{response.statusCode, response.data, response.rawBody, response.headers};
        throw TransportFailure(TransportFailureKind::BadResponse,
                               QStringLiteral("The request failed with status %1").arg(response.statusCode),
                               request.info(), reply);
    }
    co_return response;
}

void ApiClient::announce(const ApiRequest &request, const ApiResponse &response) const
{
    for (const auto &interceptor : m_interceptors)
        interceptor->onResponse(request, response);
}

QCoro::Task<ApiResponse> ApiClient::send(ApiRequest request)
{
    prepare(request);
    // Interceptors run in the order they were added, each awaited before the next, and may change
    // the request before it is sent.
    for (const auto &interceptor : m_interceptors)
        co_await interceptor->onRequest(request);

    // The failure is kept outside the handler because co_await is not allowed inside a catch
    // block, and the interceptors must be awaited.
    std::optional<TransportFailure> failure;
    try {
        ApiResponse response = co_await sendDirect(request);
        announce(request, response);
        co_return response;
    } catch (const TransportFailure &e) {
        failure = e;
    }
    for (const auto &interceptor : m_interceptors) {
        ErrorOutcome outcome = co_await interceptor->onError(request, *failure);
        switch (outcome.kind()) {
        case ErrorOutcome::Kind::Resolve:
            announce(request, outcome.response());
            co_return outcome.response();
        case ErrorOutcome::Kind::Reject:
            throw outcome.failure();
        case ErrorOutcome::Kind::Next:
            failure = outcome.failure();
        }
    }
    // Reached when every interceptor answered Next, or there are none: the last failure is thrown.
    throw *failure;
}

namespace {

ApiRequest requestOf(const char *method, const QString &path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = QString::fromLatin1(method);
    request.path = path;
    request.body = std::move(body);
    return request;
}

} // namespace

QCoro::Task<ApiResponse> ApiClient::get(const QString &path, QList<QPair<QString, QString>> query)
{
    ApiRequest request = requestOf("GET", path);
    request.query = std::move(query);
    return send(std::move(request));
}

QCoro::Task<ApiResponse> ApiClient::post(const QString &path, std::optional<Json> body)
{
    return send(requestOf("POST", path, std::move(body)));
}

QCoro::Task<ApiResponse> ApiClient::put(const QString &path, std::optional<Json> body)
{
    return send(requestOf("PUT", path, std::move(body)));
}

QCoro::Task<ApiResponse> ApiClient::patch(const QString &path, std::optional<Json> body)
{
    return send(requestOf("PATCH", path, std::move(body)));
}

QCoro::Task<ApiResponse> ApiClient::del(const QString &path)
{
    return send(requestOf("DELETE", path));
}
