#pragma once

#include "BackendReply.h"

#include <QAbstractHttpServer>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>

// An HTTP server on 127.0.0.1 that hands every request to one function and
// writes answers straight to the connection, so any status and any body
// bytes can be sent, now or later.
class LoopbackHttpServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const QHttpServerRequest &, QTcpSocket *)>;

    explicit LoopbackHttpServer(Handler handler, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    // Listens on the port (0: any free one); returns it, or 0 on failure.
    quint16 open(quint16 port);
    // Stops listening and closes every connection, answered or not.
    void close();
    bool isOpen() const { return m_tcp && m_tcp->isListening(); }

    // Writes a whole HTTP/1.1 response unless the connection is gone.
    static void send(QTcpSocket *socket, const BackendReply &reply);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    QPointer<QTcpServer> m_tcp;
    QList<QPointer<QTcpSocket>> m_sockets;
};
