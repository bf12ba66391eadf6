/*
 * Exercises a generic collection of the backend double over HTTP. It covers page-numbered lists
 * with count, next and previous links, member filters, search and ordering, create, read, update
 * and delete with field validation, and replay of writes that carry an Idempotency-Key header.
 * init() makes a fresh double with authentication off and a "/things/" store whose only required
 * field is "name". Tests seed items either directly through the CollectionStore pointer or by
 * POST, then read the outcome back over HTTP and from the store or the double's counters.
 */
#include "HttpCall.h"

#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/TestRunner.h"

#include <QTest>

// A generic collection: paged lists, queries, create/read/update/delete, and
// replay of a repeated "Idempotency-Key".
class BackendDoubleCollectionTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Auth is off so requests need no token. The store pointer comes from the double and is used
    // only while the double lives.
    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        m_backend->setAuthRequired(false);
        m_things = &m_backend->addCollection(QStringLiteral("/things/"));
        m_things->setRequiredFields({QStringLiteral("name")});
        QVERIFY(m_backend->start());
    }

    void cleanup() { m_backend.reset(); }

    // Each row gives how many items to seed, the list query, the expected status, the ids on the
    // page and the queries of the expected next and previous links.
    void listIsPaged_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<QString>("next");     // query of the next page, "-" for null
        QTest::addColumn<QString>("previous"); // likewise

        // 45 items with no query: page 1 at the default size of 20 holds ids 1 to 20, next is
        // page=2 and there is no previous.
        QTest::newRow("first page by default") << 45 << "" << 200 << range(1, 20) << "page=2" << "-";
        // Page 3 of size 20 starts after 2 × 20 = 40, so it holds only 41 to 45 and has no next.
        QTest::newRow("last, short page") << 45 << "page=3&page_size=20" << 200 << range(41, 45) << "-"
                                          << "page=2&page_size=20";
        // The links keep the other query items in place and change only page. The link back to
        // page 1 drops page entirely rather than writing page=1.
        QTest::newRow("page 2 keeps the other items in place")
            << 45 << "search=&page=2&page_size=10" << 200 << range(11, 20) << "search=&page=3&page_size=10"
            << "search=&page_size=10";
        // A page size of 0 is treated like none and gives 20 items; page=2 is appended after the
        // existing item in the next link.
        QTest::newRow("page size of nothing falls back")
            << 25 << "page_size=0" << 200 << range(1, 20) << "page_size=0&page=2" << "-";
        // 45 items at 20 per page make three pages, so page 4 is a 404 "Invalid page.", as is a
        // page that does not parse as a number.
        QTest::newRow("page past the end") << 45 << "page=4" << 404 << QList<int>() << "" << "";
        QTest::newRow("page that is no number") << 45 << "page=abc" << 404 << QList<int>() << "" << "";
        // An empty collection still has a page 1, with no items and no links.
        QTest::newRow("empty collection") << 0 << "page=1" << 200 << QList<int>() << "-" << "-";
    }

    // Items added here get ids 1, 2, 3 and so on in order, which the expected id ranges rely on.
    // Error rows check only the detail bytes; the other rows compare count, ids and both links.
    void listIsPaged()
    {
        QFETCH(int, items);
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QList<int>, ids);
        QFETCH(QString, next);
        QFETCH(QString, previous);
        for (int i = 1; i <= items; ++i)
            m_things->add({{"name", "Thing " + std::to_string(i)}});

        const auto reply = get(QStringLiteral("/things/?") + query);
        QCOMPARE(reply.status, status);
        const Json body = reply.json();
        if (status != 200) {
            QCOMPARE(reply.body, QByteArray("{\"detail\":\"Invalid page.\"}"));
            return;
        }
        QCOMPARE(body["count"].get<int>(), items);
        QList<int> got;
        for (const auto &item : body["results"])
            got << item["id"].get<int>();
        QCOMPARE(got, ids);
        // pageUrl turns the row's query into the full link text that is expected.
        QCOMPARE(json::displayText(body["next"]), pageUrl(next));
        QCOMPARE(json::displayText(body["previous"]), pageUrl(previous));
    }

    // Each row gives a list query and the names expected back, in order, from the four items
    // seeded in the test.
    void listQueriesFilterSearchAndOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("member filter on a flag") << "is_active=false" << QStringList{"Cola"};
        // Both items with stock 0 match, in id order.
        QTest::newRow("member filter on a number") << "stock=0" << QStringList{"Cola", "Soap"};
        QTest::newRow("search ignores case") << "search=TEA" << QStringList{"Green Tea", "Tea Cup"};
        // Prices are stored as a real, an integer and two texts, yet they order as numbers: 10000,
        // 3000, 2500, 2000 when descending.
        QTest::newRow("descending by value, numbers or text") << "ordering=-price" << QStringList{"Tea Cup", "Soap", "Green Tea", "Cola"};
        // Sorted by stock first, with name breaking the tie between the two zero-stock items: Cola
        // before Soap, then stock 4 and stock 9.
        QTest::newRow("two keys") << "ordering=stock,name" << QStringList{"Cola", "Soap", "Green Tea", "Tea Cup"};
        // A query item that names no member is ignored, which leaves every item in id order.
        QTest::newRow("unknown key is ignored") << "low_stock=true" << QStringList{"Green Tea", "Cola", "Soap", "Tea Cup"};
    }

    void listQueriesFilterSearchAndOrder()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        m_things->add({{"name", "Green Tea"}, {"price", 2500.0}, {"stock", 4}, {"is_active", true}});
        m_things->add({{"name", "Cola"}, {"price", 2000}, {"stock", 0}, {"is_active", false}});
        m_things->add({{"name", "Soap"}, {"price", "3000.00"}, {"stock", 0}, {"is_active", true}});
        m_things->add({{"name", "Tea Cup"}, {"price", "10000.00"}, {"stock", 9}, {"is_active", true}});

        QStringList got;
        const Json body = get(QStringLiteral("/things/?") + query).json();
        for (const auto &item : body["results"])
            got << json::displayText(item["name"]);
        QCOMPARE(got, names);
    }

    void itemsAreCreatedReadUpdatedAndDeleted()
    {
        // The client's "id": 99 is discarded; the server assigns 1 and writes the members in the
        // order shown.
        const auto created = send("POST", "/things/", "{\"name\": \"Tea\", \"price\": 2.0, \"id\": 99}");
        QCOMPARE(created.status, 201);
        QCOMPARE(created.body, QByteArray("{\"id\":1,\"name\":\"Tea\",\"price\":2.0}"));
        QCOMPARE(get(QStringLiteral("/things/1/")).body, created.body);

        // PATCH merges into the item, changing price and adding size; the PUT after it replaces
        // the item entirely and drops both.
        const auto patched = send("PATCH", "/things/1/", "{\"price\": 3.5, \"size\": \"L\"}");
        QCOMPARE(patched.body, QByteArray("{\"id\":1,\"name\":\"Tea\",\"price\":3.5,\"size\":\"L\"}"));
        const auto replaced = send("PUT", "/things/1/", "{\"name\": \"Green Tea\"}");
        QCOMPARE(replaced.body, QByteArray("{\"id\":1,\"name\":\"Green Tea\"}"));

        const auto deleted = send("DELETE", "/things/1/");
        QCOMPARE(deleted.status, 204);
        QVERIFY(deleted.body.isEmpty());
        QCOMPARE(m_things->size(), 0);
        // Every item method on the deleted id is a 404, writes included, so none of them recreates
        // the item.
        for (const char *method : {"GET", "PUT", "PATCH", "DELETE"}) {
            const auto missing = send(method, "/things/1/", "{\"name\": \"x\"}");
            QCOMPARE(missing.status, 404);
            QCOMPARE(missing.body, QByteArray("{\"detail\":\"Not found.\"}"));
        }
        // Ids are never reused.
        QCOMPARE(send("POST", "/things/", "{\"name\": \"Cola\"}").json()["id"].get<int>(), 2);
    }

    // A missing or blank required field gives a 400 keyed by that field, and a body that is not
    // JSON is a 400 too. PUT must carry the required fields while PATCH need not, and none of the
    // refused writes adds an item.
    void invalidWritesAreRefusedWithFieldErrors()
    {
        QCOMPARE(send("POST", "/things/", "{\"price\": 1}").body,
                 QByteArray("{\"name\":[\"This field is required.\"]}"));
        QCOMPARE(send("POST", "/things/", "{\"name\": \"\"}").body,
                 QByteArray("{\"name\":[\"This field may not be blank.\"]}"));
        QCOMPARE(send("POST", "/things/", "not json").status, 400);
        m_things->add({{"name", "Tea"}});
        QCOMPARE(send("PUT", "/things/1/", "{\"price\": 1}").status, 400);
        QCOMPARE(send("PATCH", "/things/1/", "{\"price\": 1}").status, 200); // a patch may leave it out
        QCOMPARE(m_things->size(), 1);
    }

    // A store made with IdKind::Text writes ids as JSON strings, still counting from "1". With
    // timestamps on, it adds a created_at that parses as ISO 8601 with milliseconds, and the item
    // URL accepts the text id.
    void textIdsAreWrittenAsText()
    {
        CollectionStore &units = m_backend->addCollection(QStringLiteral("/units/"), CollectionStore::IdKind::Text);
        units.setTimestamps(true);
        const Json unit = send("POST", "/units/", "{\"name\": \"Piece\"}").json();
        QCOMPARE(json::displayText(unit["id"]), QStringLiteral("1"));
        QVERIFY(unit["id"].is_string());
        QVERIFY(QDateTime::fromString(json::displayText(unit["created_at"]), Qt::ISODateWithMs).isValid());
        QCOMPARE(get(QStringLiteral("/units/1/")).status, 200);
    }

    // The second POST under key-A returns the first reply's status and bytes and does not store
    // "Coffee". A new key makes a real write with the next id. requestCount counts all three
    // POSTs, the replay included, while idempotencyKeyCount counts only the distinct stored keys.
    void repeatedIdempotencyKeyReplaysTheFirstReply()
    {
        const auto first = send("POST", "/things/", "{\"name\": \"Tea\"}", "key-A");
        const auto again = send("POST", "/things/", "{\"name\": \"Coffee\"}", "key-A");
        QCOMPARE(first.status, 201);
        QCOMPARE(again.status, 201);
        QCOMPARE(again.body, first.body);
        QCOMPARE(m_things->size(), 1);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/")), 1);

        const auto other = send("POST", "/things/", "{\"name\": \"Coffee\"}", "key-B");
        QCOMPARE(other.json()["id"].get<int>(), 2);
        QCOMPARE(m_things->size(), 2);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/")), 2);
        QCOMPARE(m_backend->requestCount(QStringLiteral("POST"), QStringLiteral("/things/")), 3);
    }

    // A key is kept only after a successful write. Neither the scripted 503 nor the validation 400
    // stores key-A, so the next valid POST with it creates the item, and only the POST after that
    // is replayed.
    void failedWriteDoesNotHoldItsKey()
    {
        m_backend->scriptOnce(QStringLiteral("POST"), QStringLiteral("/things/"), BackendReply::empty(503));
        QCOMPARE(send("POST", "/things/", "{\"name\": \"Tea\"}", "key-A").status, 503);
        QCOMPARE(send("POST", "/things/", "{}", "key-A").status, 400);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/")), 0);

        QCOMPARE(send("POST", "/things/", "{\"name\": \"Tea\"}", "key-A").status, 201);
        QCOMPARE(send("POST", "/things/", "{\"name\": \"Tea\"}", "key-A").status, 201);
        QCOMPARE(m_things->size(), 1);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/")), 1);
    }

    // Keys are scoped to the request path: key-A on /things/2/ is applied rather than replayed
    // from /things/1/, and each path holds one key.
    void sameKeyOnAnotherItemIsAnotherWrite()
    {
        m_things->add({{"name", "Tea"}});
        m_things->add({{"name", "Cola"}});
        send("PATCH", "/things/1/", "{\"price\": 1}", "key-A");
        send("PATCH", "/things/2/", "{\"price\": 2}", "key-A");
        QCOMPARE(m_things->get(QStringLiteral("2"))->at("price").get<int>(), 2);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/1/")), 1);
        QCOMPARE(m_backend->idempotencyKeyCount(QStringLiteral("/things/2/")), 1);
    }

private:
    // Returns the ids from from to to, both included; range(41, 45) gives five ids.
    static QList<int> range(int from, int to)
    {
        QList<int> ids;
        for (int id = from; id <= to; ++id)
            ids << id;
        return ids;
    }

    // "-" stands for a null link, whose expected display text is "null"; any other query is
    // appended to the double's base URL and the collection path.
    QString pageUrl(const QString &query) const
    {
        if (query == QLatin1String("-"))
            return QStringLiteral("null");
        return m_backend->baseUrl() + QStringLiteral("/things/?") + query;
    }

    // Takes a path that may already carry a query and joins it to the base URL as text.
    http::Result get(const QString &pathAndQuery)
    {
        return testing::await(http::call(m_nam, QStringLiteral("GET"), QUrl(m_backend->baseUrl() + pathAndQuery)));
    }

    // The Idempotency-Key header is sent only when key is non-empty, so calls without one exercise
    // plain writes.
    http::Result send(const char *method, const char *path, const QByteArray &body = {}, const QByteArray &key = {})
    {
        http::Headers headers;
        if (!key.isEmpty())
            headers.append({"Idempotency-Key", key});
        return testing::await(http::call(m_nam, QString::fromLatin1(method), m_backend->url(QString::fromLatin1(path)),
                                         body, headers));
    }

    std::unique_ptr<BackendDouble> m_backend;
    // Points into the collection held by m_backend and is set again in init() for each new double.
    CollectionStore *m_things = nullptr;
    QNetworkAccessManager m_nam;
};

TESOKA_TEST(BackendDoubleCollectionTest);
#include "BackendDoubleCollectionTest.moc"
