/*
 * Loopback HTTP server for tests: open() binds a fresh QTcpServer on localhost and hands it to
 * QAbstractHttpServer, handleRequest remembers each connection and passes every request to the one
 * handler, and send() writes a raw HTTP/1.1 response to a socket. close() aborts every connection
 * it can find, whether remembered or still parented to the listener.
 */
#include "LoopbackHttpServer.h"

#include <QHostAddress>

namespace {

QByteArray reasonPhrase(int status)
{
    // Any unlisted status still produces a well-formed status line, with "Status" as its phrase.
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 204: return "No Content";
    case 207: return "Multi-Status";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 304: return "Not Modified";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "Status";
    }
}

bool carriesBody(int status)
{
    // 204, 304 and 1xx responses carry no body in HTTP, so neither Content-Length nor body bytes
    // are written for them.
    return status != 204 && status != 304 && !(status >= 100 && status < 200);
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler))
{
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    close();
}

quint16 LoopbackHttpServer::open(quint16 port)
{
    // Reopening first drops any earlier listener and its connections.
    close();
    auto *tcp = new QTcpServer(this);
    if (!tcp->listen(QHostAddress::LocalHost, port)) {
        // A failed listen leaves m_tcp null, so isOpen stays false.
        delete tcp;
        return 0;
    }
    m_tcp = tcp;
    bind(tcp);
    return tcp->serverPort();
}

void LoopbackHttpServer::close()
{
    // Copied and cleared up front, so the remembered list is empty after close.
    QList<QPointer<QTcpSocket>> sockets = m_sockets;
    m_sockets.clear();
    if (m_tcp) {
        m_tcp->close();
        // Sockets still parented to the listener are caught even if no request ever arrived on
        // them.
        for (QTcpSocket *socket : m_tcp->findChildren<QTcpSocket *>())
            sockets.append(socket);
    }
    for (const auto &socket : sockets) {
        if (socket)
            socket->abort();
    }
    if (m_tcp)
        m_tcp->deleteLater();
    m_tcp = nullptr;
}

void LoopbackHttpServer::send(QTcpSocket *socket, const BackendReply &reply)
{
    // A client that already disconnected gets nothing, and no error is raised.
    if (!socket || socket->state() != QAbstractSocket::ConnectedState)
        return;
    const bool withBody = carriesBody(reply.status);
    QByteArray wire = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        wire += "Content-Type: " + reply.contentType + "\r\n";
    if (withBody)
        wire += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        wire += name + ": " + value + "\r\n";
    wire += "\r\n";
    socket->write(wire);
    if (withBody)
        socket->write(reply.body); // apart: a large body is not copied once more
}

bool LoopbackHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Dead entries are pruned only when a new socket arrives, keeping the list from growing across
    // many connections.
    if (!m_sockets.contains(socket)) {
        m_sockets.removeIf([](const QPointer<QTcpSocket> &known) { return known.isNull(); });
        m_sockets.append(socket);
    }
    m_handler(request, socket);
    return true;
}

void LoopbackHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    // Answered with the canned 404 reply.
    send(socket, BackendReply::notFound());
}
