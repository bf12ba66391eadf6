#pragma once

#include "core/utils/Exceptions.h"
#include "core/utils/Json.h"
#include "core/utils/OffThread.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

// One part of a multipart upload; the body is rebuilt for every send, so a
// re-sent upload carries the same bytes.
struct MultipartPart
{
    QString name;
    QString fileName;     // empty for a plain field
    QString contentType;  // empty for a plain field
    QByteArray data;
};

// A request of the backend client, as the services build it and the
// interceptors change it.
struct ApiRequest
{
    QString method = QStringLiteral("GET");
    // Relative to the base address ("/sales/"), or a full address.
    QString path;
    QList<QPair<QString, QString>> query;
    HttpHeaders headers;
    std::optional<Json> body;
    std::optional<QList<MultipartPart>> multipart;

    // The caller keeps its own offline copy, or the body is not JSON: never queue.
    bool skipOfflineQueue = false;
    // Sent by the synchroniser from the queue: a failure is not queued again.
    bool isReplay = false;
    // Sent only while this shop is signed in (a replay of a row queued for it):
    // under any other shop the request is cancelled before it leaves.
    std::optional<QString> requiredShopId;
    // The session of our backend in which the request left (set by the auth
    // hook): a refusal of it after that session ended is never cured.
    std::optional<quint64> session;
    // Upload progress (bytes sent, total bytes).
    std::function<void(qint64, qint64)> onSendProgress;

    // The full address; set by the client before the request hooks run.
    QUrl url;

    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    void setHeader(const QByteArray &name, const QByteArray &value);
    void removeHeader(const QByteArray &name);
    QString upperMethod() const { return method.toUpper(); }
    HttpRequestInfo info() const;
};

// A reply with a status from 200 to 299 (any other status is a failure).
struct ApiResponse
{
    int statusCode = 0;
    Json data;            // decoded body: JSON, a JSON string of non-JSON text, or null
    QByteArray rawBody;
    HttpHeaders headers;
};

// Decodes a reply body: JSON when it parses, non-empty text as a string, else
// null. Throws FormatException for JSON nested deeper than json::maxDepth.
Json decodeBody(const QByteArray &raw);

// Bodies larger than this are decoded on a worker thread.
inline constexpr qsizetype offThreadDecodeBytes = 256 * 1024;

// decodeBody, run on a worker thread for a body above offThreadDecodeBytes so
// the window keeps painting while a large page is decoded.
QCoro::Task<Json> decodeBodyAsync(QByteArray raw);

// The records of a reply, as read(response.data) gives them (or the error it
// throws). For a body above offThreadDecodeBytes the records are read and the
// reply is freed on a worker thread: only the finished records come back.
template<class Records>
QCoro::Task<Records> readRecordsAsync(ApiResponse response, Records (*read)(const Json &body))
{
    if (response.rawBody.size() <= offThreadDecodeBytes)
        co_return read(response.data);
    const std::function<Records(const ApiResponse &)> readReply = [read](const ApiResponse &reply) {
        return read(reply.data);
    };
    co_return co_await OffThread::readAndFree(std::move(response), readReply);
}
