/*
 * Checks the double's request journal. Each request is stored with its method, path, query items,
 * headers and raw body, and can be found again by method and path pattern. Each test sends real
 * HTTP calls through one QNetworkAccessManager and awaits them, then reads the journal through
 * requests(), requestCount(), firstRequest() and lastRequest(). Unknown routes, wrong methods and
 * URLs outside the API base are recorded as well, with underApi false for the last kind.
 */
#include "HttpCall.h"

#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/TestRunner.h"

#include <QTest>

// The journal keeps each request as it arrived, so tests can assert on what
// the app sent.
class BackendDoubleJournalTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        m_backend->setAuthRequired(false);
        m_backend->addCollection(QStringLiteral("/things/"));
        QVERIFY(m_backend->start());
    }

    void cleanup() { m_backend.reset(); }

    void recordsMethodPathQueryHeadersAndRawBody()
    {
        const QByteArray body = R"({"price": 2.0, "name": "Tea"})";
        // The query holds b twice and out of order, to check that items are kept as sent rather
        // than sorted or merged.
        QUrl url(m_backend->baseUrl() + QStringLiteral("/things/?b=2&a=1&b=3"));
        const auto reply = testing::await(http::call(m_nam, QStringLiteral("POST"), url, body,
                                                     {{"X-Shop-ID", "7"}, {"Idempotency-Key", "key-1"}}));
        QCOMPARE(reply.status, 201);

        QCOMPARE(m_backend->requests().size(), 1);
        const RecordedRequest &request = m_backend->requests().first();
        QCOMPARE(request.method, QStringLiteral("POST"));
        QCOMPARE(request.path, QStringLiteral("/things/"));
        // The recorded query is a list of pairs in arrival order, so repeated keys stay separate.
        const QList<QPair<QString, QString>> query{{"b", "2"}, {"a", "1"}, {"b", "3"}};
        QCOMPARE(request.query, query);
        // Header lookups ignore case: the lower and upper spellings both find headers sent in
        // mixed case.
        QCOMPARE(request.header("x-shop-id"), QByteArray("7"));
        QCOMPARE(request.header("IDEMPOTENCY-KEY"), QByteArray("key-1"));
        QVERIFY(!request.hasHeader("Authorization"));
        // The body is kept byte for byte, with members still in the client's order.
        QCOMPARE(request.body, body);
        // Parsing the recorded body keeps 2.0 a real, which dumps as "2.0" and not "2".
        QCOMPARE(request.json()["price"].dump(), std::string("2.0"));
    }

    // Values are set through QUrlQuery so the client percent-encodes them, and the journal must
    // hand back the decoded text, including a non-ASCII letter and the & and = that would
    // otherwise split items.
    void queryValuesArriveDecoded()
    {
        QUrl url(m_backend->url(QStringLiteral("/things/")));
        QUrlQuery query;
        query.setQueryItems({{"search", "caf\u00e9 latte"}, {"code", "a&b=c"}, {"page", "1"}});
        url.setQuery(query);
        testing::await(http::call(m_nam, QStringLiteral("GET"), url));

        const auto request = m_backend->lastRequest(QStringLiteral("GET"), QStringLiteral("/things/"));
        QVERIFY(request);
        QCOMPARE(request->queryKeys(), QStringList({"search", "code", "page"}));
        QCOMPARE(request->queryValue(QStringLiteral("search")), QStringLiteral("caf\u00e9 latte"));
        QCOMPARE(request->queryValue(QStringLiteral("code")), QStringLiteral("a&b=c"));
        // A key that was not sent gives a value that tests false.
        QVERIFY(!request->queryValue(QStringLiteral("missing")));
    }

    // Sends four GETs and one DELETE, so the journal holds five requests. In a pattern, ":id"
    // stands for the item segment: /things/4/ and /things/5/ match it but /things/ does not. "*"
    // matches any method, and method names match regardless of case.
    void lookupsMatchPatternsAndMethods()
    {
        for (const QString path : {"/things/", "/things/4/", "/things/5/", "/nothing/"})
            testing::await(http::call(m_nam, QStringLiteral("GET"), m_backend->url(path)));
        testing::await(http::call(m_nam, QStringLiteral("DELETE"), m_backend->url(QStringLiteral("/things/4/"))));

        QCOMPARE(m_backend->requestCount(QStringLiteral("GET"), QStringLiteral("/things/:id/")), 2);
        // The two item GETs plus the DELETE on /things/4/ make 3.
        QCOMPARE(m_backend->requestCount(QStringLiteral("*"), QStringLiteral("/things/:id/")), 3);
        QCOMPARE(m_backend->requestCount(QStringLiteral("get"), QStringLiteral("/things/")), 1);
        QCOMPARE(m_backend->firstRequest(QStringLiteral("GET"), QStringLiteral("/things/:id/"))->path,
                 QStringLiteral("/things/4/"));
        QCOMPARE(m_backend->lastRequest(QStringLiteral("*"), QStringLiteral("/things/:id/"))->method,
                 QStringLiteral("DELETE"));
        // Indexes count from 0 in arrival order, so the fifth request has index 4.
        QCOMPARE(m_backend->requests().last().index, 4);
        QVERIFY(!m_backend->lastRequest(QStringLiteral("POST"), QStringLiteral("/things/")));
    }

    // An unknown path gets a 404 "Not found.", and a known path with an unsupported method gets a
    // 405 naming the method. A request to the bare host and port, outside the double's base URL,
    // is still recorded, but with underApi false.
    void unknownRoutesAreRecordedAndAnswered404Or405()
    {
        const auto unknown = testing::await(http::call(m_nam, QStringLiteral("GET"), m_backend->url(QStringLiteral("/nothing/"))));
        QCOMPARE(unknown.status, 404);
        QCOMPARE(unknown.body, QByteArray(R"({"detail":"Not found."})"));

        const auto wrongMethod = testing::await(
            http::call(m_nam, QStringLiteral("POST"), m_backend->url(QStringLiteral("/things/1/")), "{}"));
        QCOMPARE(wrongMethod.status, 405);
        QCOMPARE(json::displayText(wrongMethod.json()["detail"]), QStringLiteral("Method \"POST\" not allowed."));

        // Built from port() alone, so the path lacks whatever prefix baseUrl() adds.
        const auto outside = testing::await(
            http::call(m_nam, QStringLiteral("GET"), QUrl(QStringLiteral("http://127.0.0.1:%1/things/").arg(m_backend->port()))));
        QCOMPARE(outside.status, 404);
        // All three requests are recorded, whether a route answered them or not.
        QCOMPARE(m_backend->requests().size(), 3);
        QVERIFY(!m_backend->requests().last().underApi);
        QCOMPARE(m_backend->requests().last().url.path(), QStringLiteral("/things/"));
        // A request that missed "/api" does not count as one to the resource.
        QCOMPARE(m_backend->requestCount(QStringLiteral("GET"), QStringLiteral("/things/")), 0);
    }

private:
    std::unique_ptr<BackendDouble> m_backend;
    QNetworkAccessManager m_nam;
};

TESOKA_TEST(BackendDoubleJournalTest);
#include "BackendDoubleJournalTest.moc"
