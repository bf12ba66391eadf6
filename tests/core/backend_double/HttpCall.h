/*
 * Sends raw HTTP requests through QNetworkAccessManager, without the app's client, and collects
 * the outcome into a Result. call() builds and starts the request through send(), suspends with
 * QCoro until the reply finishes, and copies the error, status, body and Content-Type out through
 * result(). It then deletes the reply when the coroutine ends.
 */
#pragma once

#include "core/utils/Json.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

// Plain QNetworkAccessManager calls for checking the backend double over
// real HTTP, without the app's client in between.
namespace http {

using Headers = QList<QPair<QByteArray, QByteArray>>;

struct Result
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    // Stays 0 when the reply carries no HTTP status, for example on a connection error, because an
    // invalid attribute converts to 0.
    int status = 0;
    QByteArray body;
    QByteArray contentType;

    // A body that does not parse, including an empty one, gives a default-constructed Json instead
    // of failing.
    Json json() const { return json::parse(body).value_or(Json()); }
};

// JSON as text, for QCOMPARE.
inline QString dump(const Json &value)
{
    return json::toQString(value.dump());
}

inline Headers bearer(const QString &token)
{
    return {{"Authorization", "Bearer " + token.toUtf8()}};
}

// Starts a request; the caller owns the reply.
inline QNetworkReply *send(QNetworkAccessManager &nam, const QString &method, const QUrl &url,
                           const QByteArray &body = {}, const Headers &headers = {})
{
    QNetworkRequest request(url);
    // Content-Type is set only when there is a body, so a GET goes without it.
    if (!body.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    // sendCustomRequest takes the verb as bytes, so any method can be sent this way.
    return nam.sendCustomRequest(request, method.toLatin1(), body);
}

inline Result result(QNetworkReply *reply)
{
    Result out;
    out.error = reply->error();
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.body = reply->readAll();
    out.contentType = reply->rawHeader("Content-Type");
    return out;
}

inline QCoro::Task<Result> call(QNetworkAccessManager &nam, QString method, QUrl url, QByteArray body = {},
                                Headers headers = {})
{
    // The unique_ptr deletes the reply when the coroutine ends, after result() has copied
    // everything out of it.
    std::unique_ptr<QNetworkReply> reply(send(nam, method, url, body, headers));
    co_await reply.get();
    co_return result(reply.get());
}

} // namespace http
