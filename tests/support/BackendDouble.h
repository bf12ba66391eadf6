#pragma once

#include "BackendAuth.h"
#include "BackendReply.h"
#include "CollectionStore.h"
#include "IdempotencyCache.h"
#include "RecordedRequest.h"
#include "RequestJournal.h"
#include "RouteContext.h"
#include "RouteScripts.h"
#include "BackendRouteTable.h"

#include <QHttpServerRequest>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <QUrl>

#include <map>
#include <memory>

class LoopbackHttpServer;

// The backend as tests and the demo see it: an HTTP server on 127.0.0.1,
// on the caller's event loop, serving the REST interface under "/api" from
// memory. It records every request, lets a test override any route's answer
// (status, raw body, delay, no answer), can refuse connections, replays the
// first reply to a repeated "Idempotency-Key", and serves sign-in and
// account routes from its own users, shops and tokens.
//
// Paths given to it are below "/api" and end with "/" ("/products/"); a
// pattern may hold ":name" segments ("/products/:id/"); the method "*"
// matches any method.
class BackendDouble : public QObject
{
    Q_OBJECT
public:
    explicit BackendDouble(QObject *parent = nullptr);
    ~BackendDouble() override;

    // --- server
    // Listens on 127.0.0.1 (port 0: a free one). False when it cannot.
    bool start(quint16 port = 0);
    // Closes the port and every connection; the state stays.
    void stop();
    bool isListening() const;
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>/api"
    QString baseUrl() const;
    // The absolute address of a path below "/api".
    QUrl url(const QString &path) const;
    // Stops listening and closes open connections: new requests fail with
    // ConnectionRefusedError until resume().
    void refuse();
    // Listens again on the same port. False when it cannot.
    bool resume();

    // --- journal
    const QList<RecordedRequest> &requests() const { return m_journal.all(); }
    QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    int requestCount(const QString &method, const QString &path) const;
    std::optional<RecordedRequest> firstRequest(const QString &method, const QString &path) const;
    std::optional<RecordedRequest> lastRequest(const QString &method, const QString &path) const;
    RequestJournal &journal() { return m_journal; }
    void clearRequests() { m_journal.clear(); }

    // --- scripts: override the answer to matching requests. A script answers
    // before the token check and the idempotency replay, and its answer is
    // never replayed; a BackendReply::route() script lets the route answer
    // as usual, only later (after()), on release (held()) or never, its
    // connection closed (closed()).
    void scriptOnce(const QString &method, const QString &path, BackendReply reply);
    void scriptAlways(const QString &method, const QString &path, BackendReply reply);
    // times: how many requests it answers (RouteScripts::Persistent: all).
    void script(const QString &method, const QString &path, BackendReply reply, int times);
    void clearScripts() { m_scripts.clear(); }
    // Held requests (BackendReply::hold(), held()) whose connection is open.
    int heldRequestCount() const;
    // Answers the held requests with their replies, in arrival order.
    void releaseHeldRequests();
    // Closes the held requests' connections. Qt's client then sends such a
    // request once more on a new connection (it reaches the journal again),
    // and reports an error only if that fails too.
    void dropHeldRequests();

    // --- routes
    void route(const QString &method, const QString &path, RouteHandler handler,
               RouteAccess access = RouteAccess::SignedIn);
    // Serves a collection at path: GET and POST there, GET, PUT, PATCH and
    // DELETE at path + ":id/". Returns its store (also for seeding); a second
    // call for the same path returns the same store.
    CollectionStore &addCollection(const QString &path,
                                   CollectionStore::IdKind idKind = CollectionStore::IdKind::Integer,
                                   RouteAccess access = RouteAccess::SignedIn);
    // The store served at path; a path never added ends the test run.
    CollectionStore &collection(const QString &path);
    bool hasCollection(const QString &path) const { return m_collections.count(path) > 0; }

    // --- sign-in
    BackendAuth &auth() { return m_auth; }
    // When false, SignedIn routes also answer requests without a valid token.
    void setAuthRequired(bool required) { m_authRequired = required; }
    // A shop, an admin of it, and tokens for the admin, for tests that start
    // signed in. Fields of the returned object: "shop", "user", "access",
    // "refresh".
    Json signedInAdmin(const QString &shopUsername = QStringLiteral("test-shop"),
                       const QString &username = QStringLiteral("admin"));

    // --- idempotency
    // Distinct "Idempotency-Key" values whose write succeeded on this path.
    int idempotencyKeyCount(const QString &path) const { return m_idempotency.keyCount(path); }

Q_SIGNALS:
    void requestReceived(const QString &method, const QString &path);

private:
    void onRequest(const QHttpServerRequest &request, QTcpSocket *socket);
    RecordedRequest record(const QHttpServerRequest &request) const;
    BackendReply answer(const RecordedRequest &request);
    BackendReply answerFromRoute(const RecordedRequest &request);
    std::optional<BackendReply> refuseUnauthorised(const RecordedRequest &request, RouteAccess access,
                                                   std::optional<Json> &user) const;
    void deliver(QTcpSocket *socket, const BackendReply &reply);

    std::unique_ptr<LoopbackHttpServer> m_server;
    quint16 m_port = 0;
    RequestJournal m_journal;
    RouteScripts m_scripts;
    BackendRouteTable m_routes;
    IdempotencyCache m_idempotency;
    BackendAuth m_auth;
    std::map<QString, std::unique_ptr<CollectionStore>> m_collections;
    struct HeldRequest
    {
        QPointer<QTcpSocket> socket;
        BackendReply reply;
    };
    QList<HeldRequest> m_held;
    bool m_authRequired = true;
};
