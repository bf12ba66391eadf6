#pragma once

#include "core/utils/Json.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// One answer of the backend double. The body goes to the wire byte for byte,
// so a test decides number forms (2 or 2.0), HTML pages and empty bodies.
struct BackendReply
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json"; // empty: no Content-Type header
    QList<QPair<QByteArray, QByteArray>> headers;  // extra headers
    int delayMs = 0;        // answer this long after the request arrived
    bool noAnswer = false;  // held: no answer until released or dropped
    bool fromRoute = false; // in a script: the route answers, after delayMs
    bool closesConnection = false; // the connection is closed instead of answered

    static BackendReply json(int status, const Json &body);
    static BackendReply raw(int status, const QByteArray &body,
                            const QByteArray &contentType = "application/json");
    static BackendReply html(int status, const QByteArray &page);
    // No body and no Content-Type (204 by default).
    static BackendReply empty(int status = 204);
    // {"detail": text}
    static BackendReply detail(int status, const QString &text);
    // 404 {"detail": "Not found."}
    static BackendReply notFound();
    // Holds the request open without an answer (released as an empty 200).
    static BackendReply hold();
    // In a script: let the route answer (combine with after() to delay it).
    static BackendReply route();

    // A copy answered ms milliseconds late.
    BackendReply after(int ms) const;
    // A copy held without an answer until BackendDouble::releaseHeldRequests().
    BackendReply held() const;
    // A copy whose connection is closed instead of answered (a route script
    // still applies the request first).
    BackendReply closed() const;
    // The body as JSON; null when it is empty or not JSON.
    Json bodyJson() const;
    bool isSuccess() const { return status >= 200 && status < 300; }
};
