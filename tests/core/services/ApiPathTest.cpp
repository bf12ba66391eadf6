#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QTest>

// An id that goes into a request path stays one segment of it, from the
// service through the client's address to a kept write's stored path.
class ApiPathTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void idIsEncodedAsOneSegment_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("segment");
        QTest::newRow("slash") << "a/b" << "a%2Fb";
        QTest::newRow("space") << "x y" << "x%20y";
        QTest::newRow("ordinary number") << "42" << "42";
        QTest::newRow("ordinary text") << "p-1.5_x~" << "p-1.5_x~";
        QTest::newRow("query and fragment marks") << "a?b#c" << "a%3Fb%23c";
        QTest::newRow("percent") << "100%" << "100%25";
        QTest::newRow("dots inside an id") << "a..b" << "a..b";
        QTest::newRow("non-ASCII") << QString::fromUtf8("caf\u00e9") << "caf%C3%A9";
    }

    void idIsEncodedAsOneSegment()
    {
        QFETCH(QString, id);
        QFETCH(QString, segment);
        QCOMPARE(ApiPath::segment(id), segment);
    }

    // A URL drops "." and ".." segments, so the request would reach another record.
    void idThatCannotBeASegmentIsRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent") << "..";
        QTest::newRow("current") << ".";
        QTest::newRow("empty") << "";
    }

    void idThatCannotBeASegmentIsRefused()
    {
        QFETCH(QString, id);
        QVERIFY_THROWS_EXCEPTION(FormatException, ApiPath::segment(id));
    }

    void encodedPathKeepsItsSegmentsInTheAddressAndTheStoredPath_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("address");
        QTest::newRow("slash") << "a/b" << "http://127.0.0.1:8000/api/products/a%2Fb/";
        QTest::newRow("space") << "x y" << "http://127.0.0.1:8000/api/products/x%20y/";
        QTest::newRow("percent") << "100%" << "http://127.0.0.1:8000/api/products/100%25/";
    }

    void encodedPathKeepsItsSegmentsInTheAddressAndTheStoredPath()
    {
        QFETCH(QString, id);
        QFETCH(QString, address);
        const ApiClient client({.baseUrl = QUrl(QStringLiteral("http://127.0.0.1:8000/api"))}, nullptr);
        const QString path = QStringLiteral("/products/") + ApiPath::segment(id) + QLatin1Char('/');
        const QUrl url = client.resolve(path);
        QCOMPARE(url.toString(QUrl::FullyEncoded), address);
        // A kept write stores the relative path and replays it through resolve again.
        QCOMPARE(client.relativePath(url), std::optional(path));
        QCOMPARE(client.resolve(*client.relativePath(url)), url);
    }
};

TESOKA_TEST(ApiPathTest);
#include "ApiPathTest.moc"
