/*
 * Sends one ApiRequest through a QNetworkAccessManager and turns the finished reply into an
 * ApiResponse or a TransportFailure. start builds the Qt request with a form-data multipart body
 * or a JSON body. send then uses the upload, requestSent and download signals to drive two
 * single-shot timers, and uses readyRead to collect the body under a size ceiling. Once the reply
 * finishes, a timer abort or a missing HTTP status fails with the matching kind. Otherwise the
 * body is decoded, and an oversized or undecodable body fails as an unreadable bad response.
 */
#include "core/services/QtHttpTransport.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The caller owns the returned multipart until start parents it to the reply.
QHttpMultiPart *buildMultipart(const QList<MultipartPart> &parts)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const MultipartPart &part : parts) {
        QHttpPart httpPart;
        QString disposition = QStringLiteral("form-data; name=\"%1\"").arg(part.name);
        if (!part.fileName.isEmpty())
            disposition += QStringLiteral("; filename=\"%1\"").arg(part.fileName);
        httpPart.setHeader(QNetworkRequest::ContentDispositionHeader, disposition);
        if (!part.contentType.isEmpty())
            httpPart.setHeader(QNetworkRequest::ContentTypeHeader, part.contentType);
        httpPart.setBody(part.data);
        multipart->append(httpPart);
    }
    return multipart;
}

// Raw header pairs are kept in arrival order, duplicates included.
HttpHeaders replyHeaders(const QNetworkReply *reply)
{
    HttpHeaders headers;
    for (const auto &pair : reply->rawHeaderPairs())
        headers.append(pair);
    return headers;
}

// The failure keeps the status and headers, plus whatever raw body the response holds at that
// point: none for an oversized reply, the full body for one that failed to decode.
TransportFailure unreadableReply(const ApiRequest &request, const ApiResponse &response, const QString &why)
{
    TransportFailure failure(TransportFailureKind::BadResponse, why, request.info(),
                             HttpReplyInfo{response.statusCode, nullptr, response.rawBody, response.headers});
    failure.setUnreadableReply(true);
    return failure;
}

} // namespace

QtHttpTransport::QtHttpTransport(qint64 maxReplyBytes) : m_maxReplyBytes(maxReplyBytes)
{
}

// Errors where no connection was made or kept map to ConnectionError, an SSL handshake failure to
// BadCertificate and a cancel to Cancelled; anything else, redirect errors included, maps to
// Other.
TransportFailureKind QtHttpTransport::kindOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return TransportFailureKind::ConnectionError;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return error == QNetworkReply::SslHandshakeFailedError ? TransportFailureKind::BadCertificate
                                                               : TransportFailureKind::Other;
    case QNetworkReply::OperationCanceledError:
        return TransportFailureKind::Cancelled;
    default:
        return TransportFailureKind::Other;
    }
}

QNetworkReply *QtHttpTransport::start(const ApiRequest &request)
{
    QNetworkRequest networkRequest(request.url);
    for (const auto &[name, value] : request.headers) {
        // Qt writes the multipart boundary into Content-Type itself.
        if (request.multipart && name.compare("Content-Type", Qt::CaseInsensitive) == 0)
            continue;
        networkRequest.setRawHeader(name, value);
    }
    // The method is always sent as an upper-case custom verb, so every method goes the same way.
    const QByteArray verb = request.upperMethod().toLatin1();
    if (request.multipart) {
        QHttpMultiPart *multipart = buildMultipart(*request.multipart);
        QNetworkReply *reply = m_manager.sendCustomRequest(networkRequest, verb, multipart);
        // Parenting the multipart to the reply keeps it alive while Qt streams it and frees it
        // along with the reply.
        multipart->setParent(reply);
        return reply;
    }
    // An empty body buffer keeps Qt from ever reporting the request as sent.
    if (!request.body)
        return m_manager.sendCustomRequest(networkRequest, verb);
    return m_manager.sendCustomRequest(networkRequest, verb, json::dump(*request.body));
}

QCoro::Task<ApiResponse> QtHttpTransport::send(ApiRequest request, TransportTimeouts timeouts)
{
    // The reply is handed to deleteLater however send ends, whether it returns or throws.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(start(request),
                                                                     [](QNetworkReply *r) { r->deleteLater(); });
    // timedOut records which timer aborted the reply, so that abort is reported as a timeout
    // instead of a cancel.
    std::optional<TransportFailureKind> timedOut;
    bool bytesSent = false;
    bool requestSent = false;

    // Connect timer: until the request is on the wire. Receive timer: after
    // that, between chunks of the answer.
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    // The kind is stored before abort, because abort can finish the reply and end the wait at
    // once.
    const auto abortAs = [&](TransportFailureKind kind) {
        timedOut = kind;
        reply->abort();
    };
    // If the connect timer runs out after some bytes have gone up, the upload has stalled and this
    // counts as a send timeout; before any bytes, it counts as a connection timeout.
    QObject::connect(&connectTimer, &QTimer::timeout, reply.get(), [&] {
        abortAs(bytesSent ? TransportFailureKind::SendTimeout : TransportFailureKind::ConnectionTimeout);
    });
    QObject::connect(&receiveTimer, &QTimer::timeout, reply.get(),
                     [&] { abortAs(TransportFailureKind::ReceiveTimeout); });
    // A zero or negative limit leaves the timer off, so that phase has no limit.
    const auto restart = [](QTimer &timer, std::chrono::milliseconds limit) {
        if (limit.count() > 0)
            timer.start(limit);
    };
    // Each upload chunk before requestSent restarts the connect timer, so it limits the gap
    // between chunks, not the whole upload.
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(), [&](qint64 sent, qint64 total) {
        if (sent > 0 && !requestSent) {
            bytesSent = true;
            restart(connectTimer, timeouts.connect);
        }
        if (request.onSendProgress && total > 0)
            request.onSendProgress(sent, total);
    });
    // Once the request is sent, the connect timer is finished and the receive timer waits for the
    // first answer bytes.
    QObject::connect(reply.get(), &QNetworkReply::requestSent, reply.get(), [&] {
        requestSent = true;
        connectTimer.stop();
        restart(receiveTimer, timeouts.receive);
    });
    // Each download chunk restarts the receive timer, so a slow but steady reply is not cut off.
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, reply.get(), [&] {
        if (requestSent)
            restart(receiveTimer, timeouts.receive);
    });
    // The body is taken as it arrives, so a reply past the ceiling is given
    // up before it grows any further. Read into room reserved for the
    // announced length: growing a large body copies it on the UI thread.
    QByteArray body;
    bool tooLarge = false;
    // On the first chunk, room is reserved for the announced Content-Length clamped to
    // 0..m_maxReplyBytes: 5000 announced against a 2000-byte ceiling reserves 2000, and a missing
    // header reserves nothing.
    const auto takeArrived = [&] {
        if (body.capacity() == 0) {
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            body.reserve(qsizetype(std::clamp<qint64>(announced, 0, m_maxReplyBytes)));
        }
        const qint64 arrived = reply->bytesAvailable();
        // A chunk that would pass the ceiling drops everything held so far: 1500 bytes held plus
        // 600 arriving against 2000 is too large.
        tooLarge = body.size() + arrived > m_maxReplyBytes;
        if (tooLarge) {
            body = QByteArray();
            return;
        }
        const qsizetype held = body.size();
        // The buffer grows to fit the chunk, is read into directly, then is trimmed to what read
        // returned; a read error of -1 counts as zero bytes.
        body.resize(held + qsizetype(arrived));
        body.resize(held + qsizetype(std::max<qint64>(0, reply->read(body.data() + held, arrived))));
    };
    QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), [&] {
        takeArrived();
        if (tooLarge)
            reply->abort(); // last: the task may resume and end inside
    });
    // Started before the wait, the connect timer covers connection set-up until upload progress or
    // requestSent takes over.
    restart(connectTimer, timeouts.connect);

    // The wait itself has no limit; only the timers above end a stalled reply.
    co_await qCoro(reply.get()).waitForFinished(std::chrono::milliseconds(-1));
    connectTimer.stop();
    receiveTimer.stop();
    // The lambdas capture locals of this frame, so they are cut off before the reply outlives
    // them.
    reply->disconnect();

    // A timer abort is reported as its timeout kind, although Qt itself sees the reply as
    // cancelled.
    if (timedOut)
        throw TransportFailure(*timedOut, QStringLiteral("The request timed out"), request.info());

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No HTTP status means the exchange failed below HTTP, so the Qt error decides the failure
    // kind.
    if (!status.isValid()) {
        const QString message = reply->errorString();
        throw TransportFailure(kindOf(reply->error()), message, request.info());
    }
    // An HTTP error status still returns a response; only transport problems and unreadable bodies
    // throw.
    ApiResponse response;
    response.statusCode = status.toInt();
    response.headers = replyHeaders(reply.get());
    // Bytes that arrived after the last readyRead are collected now, which can still pass the
    // ceiling.
    if (!tooLarge)
        takeArrived();
    if (tooLarge)
        throw unreadableReply(request, response,
                              QStringLiteral("The reply is larger than %1 bytes").arg(m_maxReplyBytes));
    response.rawBody = body;
    try {
        // A FormatException, such as a malformed body or one nested too deep, becomes an
        // unreadable reply that keeps the raw body.
        response.data = co_await decodeBodyAsync(body);
    } catch (const FormatException &e) {
        throw unreadableReply(request, response, e.message());
    }
    co_return response;
}
