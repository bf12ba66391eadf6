/*
 * Each incoming request goes through the same steps. onRequest calls record, which turns it into a
 * RecordedRequest with "/api" stripped, then logs it in the journal and calls answer. answer
 * checks the scripts first and then answerFromRoute, which applies 404/405, the bearer-token
 * check, idempotency replay and the handler. deliver then sends the reply at once or after a
 * timer, holds the socket, or aborts it. Scripts, routes, the idempotency cache, auth and
 * collection stores belong to this object and are shared by every request. Held requests wait in
 * m_held until they are released or dropped, or until stop() or refuse() discards them unsent.
 */
#include "BackendDouble.h"

#include "AuthRoutes.h"
#include "LoopbackHttpServer.h"

#include <QDateTime>
#include <QMetaEnum>
#include <QTimer>
#include <QUrlQuery>

#include <utility>

namespace {

const QString apiPrefix = QStringLiteral("/api");

// Only these four methods take part in idempotency replay, so a GET carrying an Idempotency-Key is
// always handled anew.
bool isWrite(const QString &method)
{
    return method == QLatin1String("POST") || method == QLatin1String("PUT") || method == QLatin1String("PATCH")
        || method == QLatin1String("DELETE");
}

// Takes the enum's key text from QMetaEnum and upper-cases it, so recorded methods compare with
// route methods written as "GET" or "POST". A value with no key becomes "UNKNOWN".
QString methodName(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QString::fromLatin1(key).toUpper() : QStringLiteral("UNKNOWN");
}

// Both refusals in refuseUnauthorised come through here, so every 401 carries the Bearer
// WWW-Authenticate header.
BackendReply unauthorised(const Json &body)
{
    BackendReply reply = BackendReply::json(401, body);
    reply.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer realm=\"api\"")));
    return reply;
}

} // namespace

// The server calls back into onRequest for every parsed request. The lambda captures this, and the
// server is owned by m_server, so it cannot outlive the double.
BackendDouble::BackendDouble(QObject *parent)
    : QObject(parent),
      m_server(std::make_unique<LoopbackHttpServer>(
          [this](const QHttpServerRequest &request, QTcpSocket *socket) { onRequest(request, socket); }))
{
    // Auth routes are registered before any test route. A test route added later with an equally
    // literal pattern therefore wins in BackendRouteTable::find.
    installAuthRoutes(*this);
}

BackendDouble::~BackendDouble()
{
    // Closing here stops callbacks into onRequest while the other members are torn down; m_server
    // is declared first, so it would otherwise be destroyed last.
    m_server->close();
}

bool BackendDouble::start(quint16 port)
{
    // open returns the port it actually bound, or 0 on failure. With port 0 this stores the free
    // port the system chose, which baseUrl, record and resume then reuse.
    m_port = m_server->open(port);
    return m_port != 0;
}

void BackendDouble::stop()
{
    m_server->close();
    // Held replies are discarded without being sent. Because m_port becomes 0, resume() returns
    // false until start() is called again. Journal, scripts, routes and stores are kept.
    m_held.clear();
    m_port = 0;
}

bool BackendDouble::isListening() const
{
    return m_server->isOpen();
}

QString BackendDouble::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port) + apiPrefix;
}

QUrl BackendDouble::url(const QString &path) const
{
    // The path is appended as text, so "/products/" gives ".../api/products/"; a path without a
    // leading slash would run into "api".
    return QUrl(baseUrl() + path);
}

void BackendDouble::refuse()
{
    // Unlike stop(), m_port is kept, which is what lets resume() reopen the same port.
    m_server->close();
    m_held.clear();
}

bool BackendDouble::resume()
{
    // Succeeds only when the port reopens at the old number; if another socket took it meanwhile,
    // the result is false.
    return m_port != 0 && m_server->open(m_port) == m_port;
}

QList<RecordedRequest> BackendDouble::requests(const QString &method, const QString &path) const
{
    return m_journal.find(method, path);
}

int BackendDouble::requestCount(const QString &method, const QString &path) const
{
    return m_journal.count(method, path);
}

std::optional<RecordedRequest> BackendDouble::firstRequest(const QString &method, const QString &path) const
{
    return m_journal.first(method, path);
}

std::optional<RecordedRequest> BackendDouble::lastRequest(const QString &method, const QString &path) const
{
    return m_journal.last(method, path);
}

void BackendDouble::scriptOnce(const QString &method, const QString &path, BackendReply reply)
{
    // A count of 1 means the first matching request consumes the script and later ones fall
    // through to the route.
    script(method, path, std::move(reply), 1);
}

void BackendDouble::scriptAlways(const QString &method, const QString &path, BackendReply reply)
{
    script(method, path, std::move(reply), RouteScripts::Persistent);
}

void BackendDouble::script(const QString &method, const QString &path, BackendReply reply, int times)
{
    m_scripts.add(method, path, std::move(reply), times);
}

int BackendDouble::heldRequestCount() const
{
    int count = 0;
    // A QPointer that has gone null or a socket that is no longer connected is not counted, though
    // the entry stays in m_held.
    for (const auto &held : m_held)
        count += held.socket && held.socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return count;
}

void BackendDouble::releaseHeldRequests()
{
    // m_held is emptied before sending, so any request held while this loop runs lands in the new
    // list and is neither sent nor lost.
    const auto held = std::exchange(m_held, {});
    for (const auto &request : held)
        LoopbackHttpServer::send(request.socket, request.reply);
}

void BackendDouble::dropHeldRequests()
{
    // The same swap as in releaseHeldRequests. abort() closes at once with no answer, and entries
    // whose socket is already gone are skipped.
    const auto held = std::exchange(m_held, {});
    for (const auto &request : held) {
        if (request.socket)
            request.socket->abort();
    }
}

void BackendDouble::route(const QString &method, const QString &path, RouteHandler handler, RouteAccess access)
{
    m_routes.add(method, path, std::move(handler), access);
}

CollectionStore &BackendDouble::addCollection(const QString &path, CollectionStore::IdKind idKind, RouteAccess access)
{
    // The path is joined directly with ":id/", so "/products/" yields the item pattern
    // "/products/:id/"; a malformed path ends the run.
    if (!path.startsWith(QLatin1Char('/')) || !path.endsWith(QLatin1Char('/')))
        qFatal("BackendDouble::addCollection: the path must begin and end with '/': %s", qPrintable(path));
    auto &slot = m_collections[path];
    // A repeat call returns the existing store and registers no routes, so its idKind and access
    // arguments are ignored.
    if (slot)
        return *slot;
    slot = std::make_unique<CollectionStore>(idKind);
    // The handlers keep this raw pointer. The store stays at one address inside its unique_ptr for
    // as long as the double owns m_collections.
    CollectionStore *store = slot.get();
    const QString item = path + QStringLiteral(":id/");
    route(QStringLiteral("GET"), path, [store](const RouteContext &c) { return store->list(c.request); }, access);
    route(QStringLiteral("POST"), path, [store](const RouteContext &c) { return store->create(c.body()); }, access);
    route(QStringLiteral("GET"), item, [store](const RouteContext &c) { return store->read(c.param("id")); }, access);
    // PUT and PATCH share one update call and differ only in the last flag, false for PUT and true
    // for PATCH.
    route(QStringLiteral("PUT"), item,
          [store](const RouteContext &c) { return store->update(c.param("id"), c.body(), false); }, access);
    route(QStringLiteral("PATCH"), item,
          [store](const RouteContext &c) { return store->update(c.param("id"), c.body(), true); }, access);
    route(QStringLiteral("DELETE"), item, [store](const RouteContext &c) { return store->destroy(c.param("id")); },
          access);
    return *store;
}

CollectionStore &BackendDouble::collection(const QString &path)
{
    const auto it = m_collections.find(path);
    // Ends the run instead of returning a dangling reference; call hasCollection first when
    // absence is expected.
    if (it == m_collections.end())
        qFatal("BackendDouble::collection: no collection at %s", qPrintable(path));
    return *it->second;
}

Json BackendDouble::signedInAdmin(const QString &shopUsername, const QString &username)
{
    // An existing shop or user with these names is reused, so a second call returns the same ids
    // with fresh tokens, and the password is set only for a newly created user.
    Json shop = m_auth.shopByUsername(shopUsername).value_or(Json());
    if (shop.is_null())
        shop = m_auth.addShop(shopUsername);
    const QString shopId = json::stringOr(shop, "id");
    Json user = m_auth.user(username, shopId).value_or(Json());
    if (user.is_null())
        user = m_auth.addUser(shopId, username, QStringLiteral("admin-password"), QStringLiteral("admin"));
    // The tokens come from the same BackendAuth that refuseUnauthorised consults, so sending
    // "access" as the bearer token passes SignedIn routes.
    const auto tokens = m_auth.issueTokens(json::stringOr(user, "id"));
    return Json{{"shop", shop},
                {"user", user},
                {"access", json::toStd(tokens.access)},
                {"refresh", json::toStd(tokens.refresh)}};
}

RecordedRequest BackendDouble::record(const QHttpServerRequest &request) const
{
    RecordedRequest recorded;
    const QUrl received = request.url();
    recorded.method = methodName(request.method());
    // Encoded, as sent: an id segment "a%2Fb" stays one segment.
    const QString path = received.path(QUrl::FullyEncoded);
    // Only "/api/..." counts as under the API; "/api" alone or "/apix/" does not, and such
    // requests get 404 from answerFromRoute. For example, "/api/products/5/" is stored as
    // "/products/5/", the form route patterns use.
    recorded.underApi = path.startsWith(apiPrefix + QLatin1Char('/'));
    recorded.path = recorded.underApi ? path.mid(apiPrefix.size()) : path;
    recorded.url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
    // StrictMode keeps the encoded path and query as received, so the recorded URL is not
    // re-decoded.
    recorded.url.setPath(path, QUrl::StrictMode);
    if (received.hasQuery())
        recorded.url.setQuery(received.query(QUrl::FullyEncoded), QUrl::StrictMode);
    // The query items are fully decoded for easy comparison in tests, while url keeps the encoded
    // form.
    recorded.query = QUrlQuery(received).queryItems(QUrl::FullyDecoded);
    recorded.headers = request.headers();
    recorded.body = request.body();
    recorded.receivedAtMs = QDateTime::currentMSecsSinceEpoch();
    return recorded;
}

void BackendDouble::onRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded = record(request);
    m_journal.record(recorded);
    // The journal assigns the index when it records, so it is read back from the last entry into
    // this local copy.
    recorded.index = m_journal.all().last().index;
    const BackendReply reply = answer(recorded);
    deliver(socket, reply);
    // The signal fires after deliver, so a slot already finds the request in the journal and its
    // reply sent or scheduled.
    Q_EMIT requestReceived(recorded.method, recorded.path);
}

BackendReply BackendDouble::answer(const RecordedRequest &request)
{
    // take consumes one use of a matching script. A script that is not route() replaces the answer
    // outright, skipping the route, the token check and idempotency.
    const auto scripted = m_scripts.take(request.method, request.path);
    if (scripted && !scripted->fromRoute)
        return *scripted;
    BackendReply reply = answerFromRoute(request);
    if (scripted) {
        // A route() script only layers its timing on the route's reply: delayMs replaces the
        // route's own delay, while hold and close are added to it.
        reply.delayMs = scripted->delayMs;
        reply.noAnswer = reply.noAnswer || scripted->noAnswer;
        reply.closesConnection = reply.closesConnection || scripted->closesConnection;
    }
    return reply;
}

BackendReply BackendDouble::answerFromRoute(const RecordedRequest &request)
{
    if (!request.underApi)
        return BackendReply::notFound();
    const auto match = m_routes.find(request.method, request.path);
    if (!match) {
        // 405 when some route matches the path under another method, such as DELETE on a path
        // registered only for GET.
        if (m_routes.knowsPath(request.path))
            return BackendReply::detail(405, QStringLiteral("Method \"%1\" not allowed.").arg(request.method));
        return BackendReply::notFound();
    }
    std::optional<Json> user;
    // user is filled by a valid token even on Public routes, so handlers see who called whenever a
    // token was sent.
    if (auto refused = refuseUnauthorised(request, match->route->access, user))
        return *refused;

    const QString key = QString::fromUtf8(request.header("Idempotency-Key"));
    // A replay needs a write with a non-empty key. The cache is keyed by method, path and key, and
    // because this check comes after the token check, an unauthorised repeat still gets 401.
    const bool replayable = isWrite(request.method) && !key.isEmpty();
    if (replayable) {
        if (const BackendReply *first = m_idempotency.find(request.method, request.path, key))
            return *first;
    }
    BackendReply reply = match->route->handler(RouteContext{request, match->params, user});
    // Only successful replies are remembered, so a write that failed under some key runs the
    // handler again when retried.
    if (replayable && reply.isSuccess())
        m_idempotency.remember(request.method, request.path, key, reply);
    return reply;
}

std::optional<BackendReply> BackendDouble::refuseUnauthorised(const RecordedRequest &request, RouteAccess access,
                                                              std::optional<Json> &user) const
{
    const QString token = request.bearerToken();
    // userById may find no user, for example after removeUser; user then stays empty and the
    // request counts as unauthenticated.
    if (const auto userId = token.isEmpty() ? std::nullopt : m_auth.userForAccessToken(token))
        user = m_auth.userById(*userId);
    if (user || access == RouteAccess::Public || !m_authRequired)
        return std::nullopt;
    // A missing Authorization header gets "not provided"; a present header with an empty, unknown
    // or expired token gets "token_not_valid".
    if (!request.hasHeader("Authorization"))
        return unauthorised({{"detail", "Authentication credentials were not provided."}});
    return unauthorised({{"detail", "Given token not valid for any token type"}, {"code", "token_not_valid"}});
}

void BackendDouble::deliver(QTcpSocket *socket, const BackendReply &reply)
{
    // The checks run in order: closing beats holding, which beats delaying. The abort is queued
    // with a zero timer so it runs after onRequest returns, and the socket as context drops it if
    // the socket is deleted first.
    if (reply.closesConnection) {
        QTimer::singleShot(0, socket, [socket] { socket->abort(); });
        return;
    }
    if (reply.noAnswer) {
        // Entries whose socket has been deleted are pruned here, which keeps m_held from growing
        // across a test.
        m_held.removeIf([](const HeldRequest &held) { return held.socket.isNull(); });
        BackendReply later = reply;
        later.noAnswer = false;
        m_held.append(HeldRequest{socket, later});
        return;
    }
    if (reply.delayMs <= 0) {
        LoopbackHttpServer::send(socket, reply);
        return;
    }
    // With the socket as the timer's context, a socket deleted before the delay ends cancels the
    // send.
    QTimer::singleShot(reply.delayMs, socket, [socket, reply] { LoopbackHttpServer::send(socket, reply); });
}
