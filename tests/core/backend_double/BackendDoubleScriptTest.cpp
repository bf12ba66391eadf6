/*
 * Checks scripted replies on the backend double. scriptOnce() queues an answer for one matching
 * request, and queued answers are used in order before the route takes over, while scriptAlways()
 * answers every match until clearScripts(). A reply can be raw bytes, a detail message, an empty
 * body or the route's own answer, optionally delayed with after(), held until released, or
 * dropped. refuse() and resume() close and reopen the listening port. Several tests start a
 * request with http::send(), which returns at once, and poll with QTRY_* so the double can serve
 * other requests meanwhile.
 */
#include "HttpCall.h"

#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/TestRunner.h"

#include <QElapsedTimer>
#include <QTest>

// Scripts override a route's answer: exact bytes, statuses, delays, no answer
// at all; refuse() makes the port unreachable.
class BackendDoubleScriptTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        m_backend->setAuthRequired(false);
        // The store pointer lets tests check whether a scripted answer changed the collection.
        m_things = &m_backend->addCollection(QStringLiteral("/things/"));
        QVERIFY(m_backend->start());
    }

    void cleanup() { m_backend.reset(); }

    // Each row is a scripted status, body and content type that must reach the client unchanged: a
    // whole-valued real, odd spacing and member order, a non-JSON page with leading spaces, an
    // empty body with no content type, and a rarely used status.
    void scriptedBodyArrivesByteForByte_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("whole-valued real") << 200 << QByteArray("2.0") << QByteArray("application/json");
        QTest::newRow("members out of order, spaced")
            << 400 << QByteArray("{ \"price\": [\"bad\"],\n  \"name\": 3500.0 }") << QByteArray("application/json");
        QTest::newRow("html error page")
            << 502 << QByteArray("  <!DOCTYPE html><html><body>Bad gateway</body></html>")
            << QByteArray("text/html; charset=utf-8");
        QTest::newRow("empty body") << 200 << QByteArray() << QByteArray();
        QTest::newRow("unusual status") << 207 << QByteArray("{\"data\": {\"created\": 5}}")
                                        << QByteArray("application/json");
    }

    void scriptedBodyArrivesByteForByte()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        m_backend->scriptOnce(QStringLiteral("GET"), QStringLiteral("/things/"),
                              BackendReply::raw(status, body, contentType));

        const auto scripted = get(QStringLiteral("/things/"));
        // Status, body and content type must all match the script exactly.
        QCOMPARE(scripted.status, status);
        QCOMPARE(scripted.body, body);
        QCOMPARE(scripted.contentType, contentType);

        // A one-shot script is used up: the route answers the next request.
        const auto next = get(QStringLiteral("/things/"));
        QCOMPARE(next.status, 200);
        // The route's own empty page, served once the script is used up.
        QCOMPARE(next.body, QByteArray("{\"count\":0,\"next\":null,\"previous\":null,\"results\":[]}"));
    }

    // Two one-shot scripts on the same route answer the first two POSTs in the order they were
    // queued; the third POST reaches the route and creates the only item.
    void oneShotScriptsAnswerInTurnThenTheRoute()
    {
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::detail(500, "boom"));
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::empty(503));

        QList<int> statuses;
        for (int i = 0; i < 3; ++i)
            statuses << post(QStringLiteral("/things/"), "{\"name\": \"Tea\"}").status;

        QCOMPARE(statuses, QList<int>({500, 503, 201}));
        QCOMPARE(m_things->size(), 1); // scripted answers never reach the route
    }

    // "*" with ":id" covers every method on every item path. The list path does not match the
    // pattern, and the scripted DELETE leaves the item in place. After clearScripts() the item
    // route answers normally again.
    void persistentPatternScriptAnswersUntilCleared()
    {
        m_things->add({{"name", "Tea"}});
        m_backend->scriptAlways(QStringLiteral("*"), QStringLiteral("/things/:id/"), BackendReply::detail(403, "No."));

        QCOMPARE(get(QStringLiteral("/things/1/")).status, 403);
        QCOMPARE(testing::await(http::call(m_nam, QStringLiteral("DELETE"), m_backend->url(QStringLiteral("/things/1/")))).status, 403);
        QCOMPARE(get(QStringLiteral("/things/")).status, 200);
        QCOMPARE(m_things->size(), 1);

        m_backend->clearScripts();
        QCOMPARE(get(QStringLiteral("/things/1/")).status, 200);
    }

    // The scripted reply waits 300 ms, and a GET sent after it is answered first, which shows the
    // delay does not block the server. QTRY_VERIFY then waits for the late reply, and the elapsed
    // time must be at least the delay.
    void delayedAnswerComesAfterLaterRequests()
    {
        m_backend->scriptOnce(QStringLiteral("GET"), QStringLiteral("/things/1/"),
                              BackendReply::raw(200, "{\"late\": true}").after(300));
        QElapsedTimer clock;
        clock.start();
        // http::send returns the reply object without waiting; the unique_ptr owns it and deletes
        // it.
        std::unique_ptr<QNetworkReply> late(
            http::send(m_nam, QStringLiteral("GET"), m_backend->url(QStringLiteral("/things/1/"))));

        QCOMPARE(get(QStringLiteral("/things/")).status, 200);
        QVERIFY(!late->isFinished());
        QTRY_VERIFY(late->isFinished());
        QVERIFY(clock.elapsed() >= 300);
        QCOMPARE(http::result(late.get()).body, QByteArray("{\"late\": true}"));
    }

    // route().after(300) runs the route at once and delays only the reply: the journal and the
    // store show the new item while the client is still waiting, and the delayed reply is the
    // route's usual 201.
    void delayedRouteChangesStateAtOnceAndAnswersLater()
    {
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::route().after(300));
        std::unique_ptr<QNetworkReply> reply(
            http::send(m_nam, QStringLiteral("POST"), m_backend->url(QStringLiteral("/things/")), "{\"name\": \"Tea\"}"));

        QTRY_COMPARE(m_backend->requestCount(QStringLiteral("POST"), QStringLiteral("/things/")), 1);
        QCOMPARE(m_things->size(), 1);
        QVERIFY(!reply->isFinished());
        QTRY_VERIFY(reply->isFinished());
        const auto answer = http::result(reply.get());
        QCOMPARE(answer.status, 201);
        QCOMPARE(answer.body, QByteArray("{\"id\":1,\"name\":\"Tea\"}"));
    }

    // A held request runs the route but keeps the answer back until releaseHeldRequests(). The
    // item exists before the release, and other requests are served in the meantime.
    void heldRequestWaitsForRelease()
    {
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::route().held());
        std::unique_ptr<QNetworkReply> held(
            http::send(m_nam, QStringLiteral("POST"), m_backend->url(QStringLiteral("/things/")), "{\"name\": \"Tea\"}"));
        QTRY_COMPARE(m_backend->heldRequestCount(), 1);
        QCOMPARE(m_things->size(), 1);

        QCOMPARE(get(QStringLiteral("/things/")).status, 200); // the server still serves others
        QVERIFY(!held->isFinished());

        m_backend->releaseHeldRequests();
        QTRY_VERIFY(held->isFinished());
        const auto answer = http::result(held.get());
        QCOMPARE(answer.status, 201);
        QCOMPARE(answer.body, QByteArray("{\"id\":1,\"name\":\"Tea\"}"));
        // Releasing empties the held list.
        QCOMPARE(m_backend->heldRequestCount(), 0);
    }

    // hold() leaves the request unanswered, and dropHeldRequests() closes it at once, emptying the
    // held list. The comment below explains why the client still ends with a 200 and the journal
    // shows two GETs.
    void droppedHeldRequestIsClosed()
    {
        m_backend->scriptOnce(QStringLiteral("GET"), QStringLiteral("/things/"), BackendReply::hold());
        std::unique_ptr<QNetworkReply> held(
            http::send(m_nam, QStringLiteral("GET"), m_backend->url(QStringLiteral("/things/"))));
        QTRY_COMPARE(m_backend->heldRequestCount(), 1);

        m_backend->dropHeldRequests();
        QCOMPARE(m_backend->heldRequestCount(), 0);
        // Qt's client sends the request again once on a new connection, which
        // the route answers now that the one-shot script is used up.
        QTRY_VERIFY(held->isFinished());
        QCOMPARE(http::result(held.get()).status, 200);
        QCOMPARE(m_backend->requestCount(QStringLiteral("GET"), QStringLiteral("/things/")), 2);
    }

    // refuse() stops listening, so a new request fails with ConnectionRefusedError and is not
    // recorded. resume() listens again on the same port, so baseUrl() is unchanged, and requests
    // are served and recorded once more.
    void refusedPortFailsUntilResumed()
    {
        const QString baseUrl = m_backend->baseUrl();
        QCOMPARE(get(QStringLiteral("/things/")).status, 200); // leaves a kept-alive connection

        m_backend->refuse();
        QVERIFY(!m_backend->isListening());
        const auto refused = get(QStringLiteral("/things/"));
        QCOMPARE(refused.error, QNetworkReply::ConnectionRefusedError);
        // The refused request never reached the double, so the journal still holds only the first
        // one.
        QCOMPARE(m_backend->requests().size(), 1);

        QVERIFY(m_backend->resume());
        QCOMPARE(m_backend->baseUrl(), baseUrl);
        QCOMPARE(get(QStringLiteral("/things/")).status, 200);
        QCOMPARE(m_backend->requests().size(), 2);
    }

    // refuse() also closes held requests and empties the held list, and the client finishes with
    // either a refused or a closed error.
    void refuseClosesHeldRequests()
    {
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::hold());
        std::unique_ptr<QNetworkReply> held(
            http::send(m_nam, QStringLiteral("POST"), m_backend->url(QStringLiteral("/things/")), "{}"));
        QTRY_COMPARE(m_backend->heldRequestCount(), 1);

        m_backend->refuse();
        QTRY_VERIFY(held->isFinished());
        // Closed; the client's second attempt, if it makes one, is refused.
        QVERIFY(held->error() == QNetworkReply::ConnectionRefusedError
                || held->error() == QNetworkReply::RemoteHostClosedError);
        QCOMPARE(m_backend->heldRequestCount(), 0);
    }

private:
    // Both helpers send to the double's URL for path and wait for the result.
    http::Result get(const QString &path)
    {
        return testing::await(http::call(m_nam, QStringLiteral("GET"), m_backend->url(path)));
    }

    http::Result post(const QString &path, const QByteArray &body)
    {
        return testing::await(http::call(m_nam, QStringLiteral("POST"), m_backend->url(path), body));
    }

    std::unique_ptr<BackendDouble> m_backend;
    // Points into the collection held by m_backend and is set again in init() for each new double.
    CollectionStore *m_things = nullptr;
    QNetworkAccessManager m_nam;
};

TESOKA_TEST(BackendDoubleScriptTest);
#include "BackendDoubleScriptTest.moc"
