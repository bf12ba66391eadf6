/*
 * Exercises OfflineQueueService on the SQLite database that DatabaseHelper opens for "shop-a",
 * with a ScopedStore per test that supplies the store and a controllable clock. Tests queue rows
 * through the service or insert them with SQL directly, then read offline_queue and
 * failed_requests through small query helpers. They cover eviction at the size cap, idempotency
 * keys, how stored JSON reads back, the order of pending rows, archiving by retry count and by
 * age, deduplication, clearing of sign-in requests, and refusal of rows that cannot be read. Some
 * tests close the database and call initialize again to check behaviour when no shop is set.
 */
#include "core/database/DatabaseHelper.h"
#include "core/models/QueuedRequest.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Exceptions.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QTest>
#include <QUuid>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Shortcuts to the singletons, so every query goes to whichever database DatabaseHelper holds at
// that moment.
OfflineQueueService &queue()
{
    return OfflineQueueService::instance();
}

sqlite::Database &db()
{
    return DatabaseHelper::instance().database();
}

std::vector<QVariantMap> rows(const QString &sql, const QVariantList &params = {})
{
    return db().query(sql, params);
}

// Collects one column as strings and writes "NULL" for an invalid QVariant, so SQL NULLs show up
// in comparisons. For example, a DELETE queued with no body reads back as "NULL".
QStringList texts(const QString &sql, const QString &column, const QVariantList &params = {})
{
    QStringList result;
    for (const auto &row : rows(sql, params))
        result << (row.value(column).isValid() ? row.value(column).toString() : QStringLiteral("NULL"));
    return result;
}

// Meant for COUNT(*) queries, whose single value is converted to qint64.
qint64 count(const QString &sql, const QVariantList &params = {})
{
    return db().scalar(sql, params).toLongLong();
}

} // namespace

class OfflineQueueServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScopedStore> m_store;

    // Queues one request a millisecond after the previous one.
    void add(int priority, const QString &url = QStringLiteral("/expenses/"),
             const std::optional<QString> &shop = std::nullopt, const std::optional<Json> &body = Json::object())
    {
        // Moving the clock 1 ms first gives every row its own created_at, which makes the age
        // order in later checks well defined.
        m_store->clock().advance(1ms);
        // The arguments run method, url, body, headers, priority, maxRetries, idempotency key,
        // shop. Here the headers are an empty object, there are 3 retries and no key.
        queue().enqueue(QStringLiteral("PATCH"), url, body, Json::object(), priority, 3, std::nullopt, shop);
    }

private Q_SLOTS:
    void init()
    {
        m_store = std::make_unique<ScopedStore>();
        // Opening the database for shop-a means rows queued without a shop are stored as shop-a,
        // as requestReadsBackAsStored shows.
        DatabaseHelper::instance().initializeForShop(QStringLiteral("shop-a"));
    }
    void cleanup() { m_store.reset(); }

    // A shop-a queue of 500 rows is at the cap: adding one evicts up to 10 of its oldest
    // priority-0 rows into failed_requests, while at 499 nothing is evicted. shop-b rows never
    // count toward the cap and are never evicted. Example: with 505 rows of which 12 are priority
    // 0, 10 are evicted and 505 + 1 - 10 = 496 remain.
    void sizeCapEvictsOldestPriorityZeroRows_data()
    {
        QTest::addColumn<int>("rowsOfShop");
        QTest::addColumn<int>("priorityZeroRows");
        QTest::addColumn<int>("rowsOfOtherShop");
        QTest::addColumn<int>("evicted");
        QTest::newRow("499 rows") << 499 << 40 << 0 << 0;
        QTest::newRow("499 rows and another shop's") << 499 << 40 << 30 << 0;
        QTest::newRow("500 rows") << 500 << 40 << 0 << 10;
        QTest::newRow("500 rows and another shop's older ones") << 500 << 40 << 30 << 10;
        // Only the 3 priority-0 rows there are can go, so the queue ends at 498.
        QTest::newRow("500 rows, 3 of priority 0") << 500 << 3 << 0 << 3;
        // With nothing of priority 0 to evict, the queue grows to 501.
        QTest::newRow("500 rows all of priority 100") << 500 << 0 << 0 << 0;
        QTest::newRow("already over the cap") << 505 << 12 << 0 << 10;
    }

    void sizeCapEvictsOldestPriorityZeroRows()
    {
        QFETCH(int, rowsOfShop);
        QFETCH(int, priorityZeroRows);
        QFETCH(int, rowsOfOtherShop);
        QFETCH(int, evicted);
        // Written directly: a queue already over the cap cannot be made through enqueue.
        DatabaseHelper::instance().runInTransaction([&](sqlite::Database &db) {
            // created_at starts 100 000 ms in the past and rises by one per row, so every seeded
            // row is older than the new one. shop-b rows are seeded first, which makes them the
            // oldest of all and shows that eviction ignores another shop's older rows.
            qint64 createdAt = Clock::nowMs() - 100'000;
            const auto seed = [&](int priority, const QString &url, const QString &shop) {
                db.run(QStringLiteral("INSERT INTO offline_queue (method, url, headers, priority, created_at, "
                                      "shop_id) VALUES ('PATCH', ?, '{}', ?, ?, ?)"),
                       {url, priority, ++createdAt, shop});
            };
            for (int i = 0; i < rowsOfOtherShop; ++i)
                seed(0, QStringLiteral("/other/"), QStringLiteral("shop-b"));
            // Priority-0 rows are spread among the others, every fifth one.
            for (int i = 0; i < rowsOfShop; ++i)
                seed(i % 5 == 0 && i / 5 < priorityZeroRows ? 0 : 100, QStringLiteral("/r/%1/").arg(i),
                     QStringLiteral("shop-a"));
        });
        // The URLs expected in the archive are taken before the enqueue. LIMIT 0 yields an empty
        // list for rows that expect no eviction.
        const QStringList oldestZero =
            texts("SELECT url FROM offline_queue WHERE shop_id = 'shop-a' AND priority = 0 ORDER BY created_at "
                  "LIMIT ?",
                  "url", {evicted});

        add(1, QStringLiteral("/new/"));

        QCOMPARE(count("SELECT COUNT(*) FROM offline_queue WHERE shop_id = 'shop-a'"), rowsOfShop + 1 - evicted);
        QCOMPARE(count("SELECT COUNT(*) FROM offline_queue WHERE url = '/new/'"), 1);
        QCOMPARE(count("SELECT COUNT(*) FROM offline_queue WHERE shop_id = 'shop-b'"), rowsOfOtherShop);
        // Evicted rows are archived oldest first, each with the size-limit reason and shop-a.
        QCOMPARE(texts("SELECT url FROM failed_requests ORDER BY id", "url"), oldestZero);
        QCOMPARE(texts("SELECT DISTINCT failure_reason FROM failed_requests", "failure_reason"),
                 evicted ? QStringList{"Queue size limit exceeded"} : QStringList{});
        QCOMPARE(texts("SELECT DISTINCT shop_id FROM failed_requests", "shop_id"),
                 evicted ? QStringList{"shop-a"} : QStringList{});
    }

    // With no key given, POST, PUT and PATCH get a new key regardless of case, as the lower-case
    // "post" row shows, while DELETE and GET get none. A key that is given is always kept as it
    // is.
    void idempotencyKeyIsMadeForWritesWithBody_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("givenKey");
        QTest::addColumn<bool>("freshKey");
        QTest::newRow("lower-case post") << "post" << QString() << true;
        QTest::newRow("PUT") << "PUT" << QString() << true;
        QTest::newRow("PATCH") << "PATCH" << QString() << true;
        QTest::newRow("DELETE") << "DELETE" << QString() << false;
        QTest::newRow("GET") << "GET" << QString() << false;
        QTest::newRow("POST with its own key") << "POST" << "key-1" << false;
        QTest::newRow("DELETE with its own key") << "DELETE" << "key-2" << false;
    }

    void idempotencyKeyIsMadeForWritesWithBody()
    {
        QFETCH(QString, method);
        QFETCH(QString, givenKey);
        QFETCH(bool, freshKey);
        // An empty givenKey stands for no key at all.
        const std::optional<QString> key = givenKey.isEmpty() ? std::nullopt : std::optional(givenKey);
        // No body is passed, so any key that appears must come from the method alone.
        queue().enqueue(method, QStringLiteral("/customers/3/"), std::nullopt, Json::object(), 0, 3, key);

        const QueuedRequest stored = queue().getPendingRequests().at(0);
        // The method is stored as given, lower case included.
        QCOMPARE(stored.method, method);
        if (freshKey) {
            QVERIFY(stored.idempotencyKey);
            // 36 characters is the standard hyphenated UUID text without braces, and QUuid::Random
            // marks a version 4 UUID.
            QCOMPARE(stored.idempotencyKey->size(), 36);
            QCOMPARE(QUuid(*stored.idempotencyKey).version(), QUuid::Random);
        } else {
            QCOMPARE(stored.idempotencyKey, key);
        }
    }

    void requestReadsBackAsStored()
    {
        // The header keys are not in alphabetical order, so the stored text shows whether
        // insertion order is kept.
        const Json headers = {{"X-Local-Sale-ID", "local-1"}, {"Content-Type", "application/json"}};
        // 25000.0 and the integer 2 sit side by side, so the stored text shows whether a real
        // number keeps its decimal point.
        const Json body = Json::parse(R"({"total_amount":25000.0,"items":[{"quantity":2}],"amount_paid":2})");
        queue().enqueue(QStringLiteral("POST"), QStringLiteral("/sales/"), body, headers, 100, 10);
        // A default-constructed Json as headers is stored as "{}", while the missing body becomes
        // SQL NULL.
        queue().enqueue(QStringLiteral("DELETE"), QStringLiteral("/expenses/5/"), std::nullopt, Json(), 0, 3,
                        std::nullopt, QStringLiteral("shop-a"));

        // Key order and the difference between 2 and 2.0 survive.
        QCOMPARE(texts("SELECT headers FROM offline_queue ORDER BY id", "headers"),
                 QStringList({R"({"X-Local-Sale-ID":"local-1","Content-Type":"application/json"})", "{}"}));
        QCOMPARE(texts("SELECT body FROM offline_queue ORDER BY id", "body"),
                 QStringList({R"({"total_amount":25000.0,"items":[{"quantity":2}],"amount_paid":2})", "NULL"}));

        // The priority-100 sale comes first, ahead of the priority-0 DELETE.
        const auto requests = queue().getPendingRequests();
        QCOMPARE(requests.size(), 2u);
        const QueuedRequest &sale = requests[0];
        QCOMPARE(sale.url, QStringLiteral("/sales/"));
        QCOMPARE(json::dump(*sale.headers), json::dump(headers));
        QCOMPARE(json::dump(*sale.body), json::dump(body));
        QCOMPARE(sale.priority, 100);
        QCOMPARE(sale.retryCount, 0);
        QCOMPARE(sale.maxRetries, 10);
        // No clock moves happen in this test, so createdAt must equal the current time.
        QCOMPARE(sale.createdAt, m_store->clock().currentDateTime());
        QVERIFY(!sale.lastAttempt);
        QCOMPARE(sale.shopId, QStringLiteral("shop-a"));
        QVERIFY(!sale.userId);
        // The id is 1 because this is the first row in the fresh database of this test.
        QCOMPARE(sale.toString(), QStringLiteral("QueuedRequest(id: 1, method: POST, url: /sales/, priority: 100, "
                                                 "retryCount: 0/10, shop: shop-a)"));
        QVERIFY(!requests[1].body);
        QCOMPARE(json::dump(*requests[1].headers), QByteArray("{}"));
    }

    // Pending rows come highest priority first and, within one priority, oldest first, and only
    // rows of the open shop are included, so the shop-b row is absent.
    void pendingRequestsComeByPriorityThenAge()
    {
        add(0, QStringLiteral("/p0-first/"));
        add(100, QStringLiteral("/p100-first/"));
        add(1, QStringLiteral("/p1/"));
        add(100, QStringLiteral("/p100-second/"));
        add(0, QStringLiteral("/p0-second/"));
        add(100, QStringLiteral("/other-shop/"), QStringLiteral("shop-b"));

        QStringList urls;
        for (const auto &request : queue().getPendingRequests())
            urls << request.url;
        QCOMPARE(urls, QStringList({"/p100-first/", "/p100-second/", "/p1/", "/p0-first/", "/p0-second/"}));

        // Without a shop, every row of the file is pending.
        DatabaseHelper::instance().closeDatabase();
        queue().initialize();
        add(0, QStringLiteral("/a/"), QStringLiteral("shop-a"));
        add(5, QStringLiteral("/b/"), QStringLiteral("shop-b"));
        add(5, QStringLiteral("/none/"));
        urls.clear();
        for (const auto &request : queue().getPendingRequests())
            urls << request.url;
        // /b/ and /none/ are both priority 5 and /b/ is older; /a/ with priority 0 comes last, and
        // /none/ is included even though it has no shop.
        QCOMPARE(urls, QStringList({"/b/", "/none/", "/a/"}));
    }

    // Each markAsFailed raises retryCount and records the message and the time. Three failures
    // with maxRetries 3 still leave the row pending, and only the fourth moves it to
    // failed_requests with retry_count 3.
    void retryLimitArchivesOnTheLastFailure()
    {
        queue().enqueue(QStringLiteral("POST"), QStringLiteral("/expenses/"), Json{{"amount", 1500}},
                        Json::object(), 1, 3, QStringLiteral("key-1"));
        const QueuedRequest queued = queue().getPendingRequests().at(0);
        for (int failure = 1; failure <= 3; ++failure) {
            // Moving a minute before each failure makes lastAttempt show the time of the latest
            // failure.
            m_store->clock().advance(1min);
            queue().markAsFailed(queued.id, QStringLiteral("error %1").arg(failure));
        }
        const QueuedRequest retried = queue().getPendingRequests().at(0);
        QCOMPARE(retried.retryCount, 3);
        QCOMPARE(retried.errorMessage, QStringLiteral("error 3"));
        QCOMPARE(retried.lastAttempt, m_store->clock().currentDateTime());

        m_store->clock().advance(1min);
        queue().markAsFailed(queued.id, QStringLiteral("error 4"));
        QVERIFY(queue().getPendingRequests().empty());
        const auto archived = rows("SELECT * FROM failed_requests");
        QCOMPARE(archived.size(), 1u);
        const QVariantMap &row = archived.front();
        QCOMPARE(row.value("failure_reason").toString(), QStringLiteral("error 4"));
        QCOMPARE(row.value("retry_count").toInt(), 3);
        QCOMPARE(row.value("max_retries").toInt(), 3);
        QCOMPARE(row.value("priority").toInt(), 1);
        QCOMPARE(row.value("body").toString(), QStringLiteral(R"({"amount":1500})"));
        QCOMPARE(row.value("idempotency_key").toString(), QStringLiteral("key-1"));
        QCOMPARE(row.value("shop_id").toString(), QStringLiteral("shop-a"));
        // created_at is copied from the queued row as epoch milliseconds, while failed_at is the
        // moment of archiving.
        QCOMPARE(row.value("created_at").toLongLong(), queued.createdAt.toMSecsSinceEpoch());
        QCOMPARE(row.value("failed_at").toLongLong(), Clock::nowMs());

        // Failing an id that is already archived does nothing and throws nothing, and no second
        // archive row appears.
        queue().markAsFailed(queued.id, QStringLiteral("gone")); // nothing left to fail
        QCOMPARE(count("SELECT COUNT(*) FROM failed_requests"), 1);
    }

    // Under the default expiry the eight-day-old row is archived for review and the row exactly
    // seven days old is kept. Timeline: /eight-days/ is added at t+1 ms and /seven-days/ at t+24
    // h+2 ms, and the check runs at t+8 d+2 ms.
    void oldRequestsAreArchivedForReview()
    {
        add(0, QStringLiteral("/eight-days/"));
        const qint64 id = queue().getPendingRequests().at(0).id;
        queue().markAsFailed(id, QStringLiteral("offline"));
        queue().markAsFailed(id, QStringLiteral("offline"));
        // Only /eight-days/ exists at this point. The archive still gets shop-a for it, so
        // archiving fills in the current shop for a row that has none.
        db().run(QStringLiteral("UPDATE offline_queue SET shop_id = NULL")); // a row of no shop
        m_store->clock().advance(24h);
        add(100, QStringLiteral("/seven-days/"));

        m_store->clock().advance(7 * 24h);
        queue().clearOldRequests();

        QCOMPARE(texts("SELECT url FROM offline_queue", "url"), QStringList({"/seven-days/"}));
        const auto archived = rows("SELECT * FROM failed_requests");
        QCOMPARE(archived.size(), 1u);
        QCOMPARE(archived[0].value("url").toString(), QStringLiteral("/eight-days/"));
        QCOMPARE(archived[0].value("failure_reason").toString(),
                 QStringLiteral("Queued request is older than seven days and needs review."));
        QCOMPARE(archived[0].value("retry_count").toInt(), 2);
        QCOMPARE(archived[0].value("shop_id").toString(), QStringLiteral("shop-a"));
    }

    // With a 10-minute expiry, /old/ is 10 min + 1 ms old when cleared and is removed, while /new/
    // is 0 ms old and stays.
    void expiryFollowsTheConfiguredAge()
    {
        ScopedDurations durations;
        AppDurations::current().queueExpiry = 10min;
        add(0, QStringLiteral("/old/"));
        m_store->clock().advance(10min);
        add(0, QStringLiteral("/new/"));
        queue().clearOldRequests();
        QCOMPARE(texts("SELECT url FROM offline_queue", "url"), QStringList({"/new/"}));
    }

    // Rows 1–9 belong to shop-a and rows 10–11 to shop-b. Rows 1 and 2 share key-1, rows 4 and 5
    // are equal keyless DELETEs, and rows 8 and 9 share old-2 in their headers. All rows share one
    // created_at, so survivors 2, 5 and 9 show that the later-inserted row of each group wins. Row
    // 6 has its own key and row 7 a unique old key, so both stay.
    void duplicatesKeepOnlyTheNewestOfOneWrite()
    {
        const Json sale = {{"client_request_id", "c-1"}, {"total", 5000}};
        // The same sale queued twice under its key, then another sale of equal lines under its own.
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-1"));
        queue().enqueue("POST", "/sales/", sale, Json{{"Accept", "application/json"}}, 1, 3, QStringLiteral("key-1"));
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-2"));
        // Removals carry no key: equal ones are one write; a keyed one is another.
        queue().enqueue("DELETE", "/expenses/5/", std::nullopt, Json::object(), 0, 3);
        queue().enqueue("DELETE", "/expenses/5/", std::nullopt, Json::object(), 0, 3);
        queue().enqueue("DELETE", "/expenses/5/", std::nullopt, Json::object(), 0, 3, QStringLiteral("key-3"));
        // Rows queued before the key column hold their key in the stored headers only.
        for (const char *key : {"old-1", "old-2", "old-2"})
            db().run(QStringLiteral("INSERT INTO offline_queue (method, url, headers, body, priority, created_at, "
                                    "shop_id) VALUES ('PATCH', '/expenses/6/', ?, ?, 0, ?, 'shop-a')"),
                     {QStringLiteral(R"({"idempotency-key":"%1"})").arg(QLatin1String(key)),
                      QStringLiteral(R"({"amount":100})"), Clock::nowMs()});
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-b"), "shop-b");
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-b"), "shop-b");

        queue().deduplicateQueue();

        // The shop-b pair is left alone because deduplication here looks only at shop-a rows.
        QCOMPARE(texts("SELECT id FROM offline_queue WHERE shop_id = 'shop-a' ORDER BY id", "id"),
                 QStringList({"2", "3", "5", "6", "7", "9"}));
        // The survivor keeps its own priority and headers.
        const QVariantMap survivor = rows("SELECT * FROM offline_queue WHERE id = 2").at(0);
        QCOMPARE(survivor.value("priority").toInt(), 1);
        QCOMPARE(survivor.value("headers").toString(), QStringLiteral(R"({"Accept":"application/json"})"));
        QCOMPARE(count("SELECT COUNT(*) FROM offline_queue WHERE shop_id = 'shop-b'"), 2);

        // With no shop set, the key-x rows of both shops count as duplicates and only the later
        // shop-b one survives.
        DatabaseHelper::instance().closeDatabase(); // without a shop every row is compared
        queue().initialize();
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-x"), "shop-a");
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-x"), "shop-b");
        queue().enqueue("POST", "/sales/", sale, Json::object(), 100, 10, QStringLiteral("key-y"), "shop-b");
        queue().deduplicateQueue();
        // The two columns are joined into one text column, so texts can compare shop and key
        // together.
        QCOMPARE(texts("SELECT shop_id || ' ' || idempotency_key AS row FROM offline_queue ORDER BY id", "row"),
                 QStringList({"shop-b key-x", "shop-b key-y"}));
    }

    // Token refresh, login, logout, verify and register requests are removed whether their URLs
    // are absolute or relative, while /sales/ and /auth/change-password/ stay.
    void signInRequestsAreCleared()
    {
        for (const char *url : {"https://pos.example.com/api/auth/token/refresh/", "/auth/login/", "/auth/logout/",
                                "/auth/verify/", "https://pos.example.com/api/auth/register/", "/sales/",
                                "/auth/change-password/"})
            queue().enqueue("POST", QString::fromLatin1(url), Json::object(), Json::object(), 1, 3);
        // This shop-b login is gone from the result too, so clearing is not limited to the open
        // shop.
        queue().enqueue("POST", "/auth/login/", Json::object(), Json::object(), 1, 3, std::nullopt, "shop-b");

        queue().clearAuthRequests();

        QCOMPARE(texts("SELECT url FROM offline_queue ORDER BY id", "url"),
                 QStringList({"/sales/", "/auth/change-password/"}));
    }

    // Each row swaps one column of a valid row for a missing or wrongly typed value. Integers must
    // arrive as qint64, so a real priority and a text id are refused. Headers must be a JSON
    // object, the body must parse, and the text columns reject numbers and byte arrays.
    void rowsThatCannotBeReadAreRefused_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("id missing") << "id" << QVariant();
        QTest::newRow("id as text") << "id" << QVariant(QStringLiteral("1"));
        QTest::newRow("priority real") << "priority" << QVariant(1.0);
        QTest::newRow("retry count missing") << "retry_count" << QVariant();
        QTest::newRow("max retries as text") << "max_retries" << QVariant(QStringLiteral("3"));
        QTest::newRow("created at missing") << "created_at" << QVariant();
        QTest::newRow("method missing") << "method" << QVariant();
        QTest::newRow("url missing") << "url" << QVariant();
        QTest::newRow("headers a list") << "headers" << QVariant(QStringLiteral("[1]"));
        QTest::newRow("headers not JSON") << "headers" << QVariant(QStringLiteral("{oops"));
        QTest::newRow("body not JSON") << "body" << QVariant(QStringLiteral("{\"a\":"));
        QTest::newRow("last attempt as text") << "last_attempt" << QVariant(QStringLiteral("yesterday"));
        QTest::newRow("error message a number") << "error_message" << QVariant(qint64(5));
        QTest::newRow("shop id a number") << "shop_id" << QVariant(qint64(7));
        QTest::newRow("idempotency key bytes") << "idempotency_key" << QVariant(QByteArray("k"));
    }

    void rowsThatCannotBeReadAreRefused()
    {
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        // Nullable columns use an invalid QVariant, which this baseline row shows is accepted
        // where a value may be absent.
        QVariantMap row = {{"id", qint64(4)},          {"method", "POST"},       {"url", "/sales/"},
                           {"headers", "{}"},          {"body", "{}"},           {"priority", qint64(100)},
                           {"retry_count", qint64(0)}, {"max_retries", qint64(10)}, {"created_at", qint64(1)},
                           {"last_attempt", QVariant()}, {"error_message", QVariant()}, {"shop_id", "shop-a"},
                           {"user_id", QVariant()},    {"idempotency_key", "k-1"}};
        // The baseline is parsed first, so a later throw can only come from the replaced column.
        QCOMPARE(QueuedRequest::fromMap(row).id, 4);
        row.insert(column, value);
        QVERIFY_THROWS_EXCEPTION(FormatException, QueuedRequest::fromMap(row));
    }

    void unreadableHeadersAreNotQueued()
    {
        // Headers that are a JSON array are refused with FormatException before anything is
        // stored, so the queue stays empty.
        QVERIFY_THROWS_EXCEPTION(FormatException, queue().enqueue("POST", "/sales/", Json::object(),
                                                                  Json::array({"Accept"}), 1, 3));
        QVERIFY(queue().getPendingRequests().empty());
    }
};

TESOKA_TEST(OfflineQueueServiceTest);
#include "OfflineQueueServiceTest.moc"
