/*
 * Checks the user-facing text that ErrorInterceptor::messageFor gives a TransportFailure. It works
 * first by failure kind and then, for bad responses, by HTTP status and body. The helpers build
 * failures directly with empty request information, so no network is involved. A connection
 * failure marked as queued offline must get the kept-write message instead of the no-internet
 * text.
 */
#include "core/services/ErrorInterceptor.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

TransportFailure failureOf(TransportFailureKind kind, std::optional<QString> message = std::nullopt)
{
    return TransportFailure(kind, std::move(message), HttpRequestInfo{});
}

TransportFailure badResponse(int status, const QByteArray &rawBody)
{
    // The body is parsed as JSON where possible and otherwise kept as a JSON string of the raw
    // text, so plain-text and HTML bodies still reach the interceptor. An empty body becomes a
    // null Json, and the raw bytes are passed alongside.
    Json body = rawBody.isEmpty() ? Json() : json::parse(rawBody).value_or(Json(rawBody.toStdString()));
    return TransportFailure(TransportFailureKind::BadResponse, QStringLiteral("bad"), HttpRequestInfo{},
                            HttpReplyInfo{status, body, rawBody, {}});
}

} // namespace

class ErrorInterceptorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void messageByKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        using K = TransportFailureKind;
        const QString timeout = "Connection timeout. Please check your internet connection.";
        // All three timeout kinds share one text.
        QTest::newRow("connect timeout") << int(K::ConnectionTimeout) << "" << timeout;
        QTest::newRow("send timeout") << int(K::SendTimeout) << "" << timeout;
        QTest::newRow("receive timeout") << int(K::ReceiveTimeout) << "" << timeout;
        QTest::newRow("certificate") << int(K::BadCertificate) << "" << "Certificate verification failed";
        QTest::newRow("cancelled") << int(K::Cancelled) << "" << "Request cancelled";
        QTest::newRow("connection") << int(K::ConnectionError) << ""
                                    << "No internet connection. Please check your network.";
        // For kind Other, a message naming a socket exception counts as a connection problem,
        // while any other message gives the generic text.
        QTest::newRow("other socket") << int(K::Other) << "SocketException: refused" << "No internet connection";
        QTest::newRow("other") << int(K::Other) << "boom" << "An unexpected error occurred";
    }
    void messageByKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(ErrorInterceptor::messageFor(failureOf(TransportFailureKind(kind), message)), expected);
    }

    void messageByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // For a 400 without a detail member, each text or list-of-text member becomes "key: text",
        // in body order, joined by "; ". The number member is skipped, so the result is "price: P;
        // name: N".
        QTest::newRow("400 members keep keys") << 400 << QByteArray(R"({"price":["P"],"name":"N","n":5})")
                                               << "price: P; name: N";
        // A detail member wins over every other member.
        QTest::newRow("400 detail") << 400 << QByteArray(R"({"detail":"D","x":["y"]})") << "D";
        QTest::newRow("400 plain text") << 400 << QByteArray("Bad thing") << "Bad thing";
        // When nothing in a 400 body is text, a fixed prompt is used instead.
        QTest::newRow("400 nothing usable") << 400 << QByteArray(R"({"n":5})")
                                            << "Bad request. Please check your input.";
        // These statuses map to fixed texts whatever the body says, and a detail member is
        // ignored.
        QTest::newRow("401") << 401 << QByteArray(R"({"detail":"x"})") << "Unauthorized. Please login again.";
        QTest::newRow("403") << 403 << QByteArray() << "Access forbidden. You don't have permission.";
        QTest::newRow("404") << 404 << QByteArray() << "Resource not found.";
        QTest::newRow("500") << 500 << QByteArray(R"({"detail":"x"})") << "Server error. Please try again later.";
        QTest::newRow("503") << 503 << QByteArray() << "Service unavailable. Please try again later.";
        // Leading spaces before the HTML doctype still count as an HTML page.
        QTest::newRow("502 html") << 502 << QByteArray("  <!DOCTYPE html><p>down</p>")
                                  << "Server is currently unavailable. Please try again later.";
        QTest::newRow("502 json") << 502 << QByteArray(R"({"detail":"x"})") << "An error occurred (Code: 502)";
    }
    void messageByStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        QCOMPARE(ErrorInterceptor::messageFor(badResponse(status, body)), expected);
    }

    void keptWriteSaysItWasSaved()
    {
        TransportFailure failure = failureOf(TransportFailureKind::ConnectionError);
        // setQueuedOffline marks the failure as a write kept for sending later, which overrides
        // the connection wording.
        failure.setQueuedOffline(true);
        QCOMPARE(ErrorInterceptor::messageFor(failure), ErrorInterceptor::keptWriteMessage());
    }
};

TESOKA_TEST(ErrorInterceptorTest);
#include "ErrorInterceptorTest.moc"
