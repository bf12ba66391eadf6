/*
 * Each test starts a fresh backend double seeded with demo data and checks it over real HTTP. It
 * checks that both demo accounts sign in, that catalogue queries return the expected names in
 * order, and that products carry text ids with their category and unit. Requests go through the
 * http helpers and are awaited until they finish. The first successful sign-in caches the access
 * token, and every get and post sends it as a bearer header, signing in as admin first when no
 * token is cached yet.
 */
#include "HttpCall.h"

#include "support/Await.h"
#include "support/BackendDouble.h"
#include "support/DemoData.h"
#include "support/TestRunner.h"

#include <QTest>

// The demo data lets both demo accounts sign in and serves a catalogue the
// app's records can read.
class DemoDataTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test gets its own double, and seedDemoData returns the credentials it seeded. The token
    // is cleared so the first request of this test signs in against this double rather than
    // reusing a token from the previous one.
    void init()
    {
        m_backend = std::make_unique<BackendDouble>();
        m_signIn = seedDemoData(*m_backend);
        m_token.clear();
        QVERIFY(m_backend->start());
    }

    // Destroying the double here means no server outlives its test.
    void cleanup() { m_backend.reset(); }

    void bothDemoAccountsSignIn()
    {
        const Json admin = signIn(m_signIn.adminUsername, m_signIn.adminPassword);
        const Json cashier = signIn(m_signIn.cashierUsername, m_signIn.cashierPassword);
        QCOMPARE(json::displayText(admin["user"]["role"]), QStringLiteral("admin"));
        QCOMPARE(json::displayText(cashier["user"]["role"]), QStringLiteral("cashier"));
        // Both accounts must belong to the same shop, so the two shop objects are serialized and
        // compared as text.
        QCOMPARE(http::dump(admin["shop"]), http::dump(cashier["shop"]));
        QCOMPARE(json::displayText(admin["shop"]["currency"]), QStringLiteral("UGX"));
    }

    // Each row pairs a path with its query string and the names expected in the results array, in
    // order. The SOAP row expects Dish Soap and Bar Soap, so the search ignores case. The last row
    // expects a barcode to match through the same search parameter.
    void catalogueQueries_data()
    {
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("active categories")
            << "/categories/?is_active=true" << QStringList{"Beverages", "Snacks", "Household", "Personal Care"};
        QTest::newRow("units") << "/units/?is_active=true" << QStringList{"Piece", "Kilogram", "Litre", "Pack"};
        QTest::newRow("products of a category")
            << "/products/?page=1&page_size=20&category_id=1"
            << QStringList{"Mineral Water 500ml", "Orange Juice 1L", "Cola 300ml"};
        QTest::newRow("product search") << "/products/?page=1&page_size=20&search=SOAP"
                                        << QStringList{"Dish Soap 750ml", "Bar Soap"};
        QTest::newRow("low stock") << "/products/?page=1&page_size=20&low_stock=true"
                                   << QStringList{"Cola 300ml", "Dish Soap 750ml"};
        QTest::newRow("search by barcode") << "/products/?search=6001234500080" << QStringList{"Bar Soap"};
    }

    void catalogueQueries()
    {
        QFETCH(QString, pathAndQuery);
        QFETCH(QStringList, names);
        const auto reply = get(pathAndQuery);
        QCOMPARE(reply.status, 200);
        const Json body = reply.json();
        QStringList got;
        // Only the names are compared, so paging fields and other product fields are not checked
        // here.
        for (const auto &item : body["results"])
            got << json::displayText(item["name"]);
        QCOMPARE(got, names);
    }

    void productsCarryTextIdsAndTheirCategoryAndUnit()
    {
        // Ids and category ids must be JSON strings, quantity an integer, and created_at ISO text
        // with milliseconds.
        const Json product = get(QStringLiteral("/products/1/")).json();
        QVERIFY(product["id"].is_string());
        QVERIFY(product["category_id"].is_string());
        QCOMPARE(json::displayText(product["category_name"]), QStringLiteral("Beverages"));
        QCOMPARE(json::displayText(product["unit_symbol"]), QStringLiteral("pcs"));
        QVERIFY(product["quantity"].is_number_integer());
        QVERIFY(QDateTime::fromString(json::displayText(product["created_at"]), Qt::ISODateWithMs).isValid());

        // The new product names category 2 and unit 4 by id. The reply must come back with id 10
        // and with the category name and unit symbol looked up from those ids.
        const auto created = post(QStringLiteral("/products/"),
                                  "{\"product_code\": \"NEW-1\", \"name\": \"Tea Bags\", \"category_id\": \"2\", "
                                  "\"unit_id\": \"4\", \"cost_price\": 1000.0, \"selling_price\": 1500.0, "
                                  "\"quantity\": 10}");
        QCOMPARE(created.status, 201);
        QCOMPARE(json::displayText(created.json()["id"]), QStringLiteral("10"));
        QCOMPARE(json::displayText(created.json()["category_name"]), QStringLiteral("Snacks"));
        QCOMPARE(json::displayText(created.json()["unit_symbol"]), QStringLiteral("pk"));
    }

private:
    // Posts the shop username plus the given credentials to /auth/login/ and returns the parsed
    // reply, even on failure. Only the first 200 reply fills m_token, so a later cashier sign-in
    // does not replace the admin token.
    Json signIn(const QString &username, const QString &password)
    {
        const Json body{{"shop_username", json::toStd(m_signIn.shopUsername)},
                        {"username", json::toStd(username)},
                        {"password", json::toStd(password)}};
        const auto reply = testing::await(http::call(m_nam, QStringLiteral("POST"),
                                                     m_backend->url(QStringLiteral("/auth/login/")), json::dump(body)));
        if (reply.status == 200 && m_token.isEmpty())
            m_token = json::stringOr(reply.json(), "access");
        return reply.json();
    }

    // Signs in as admin only when no token is cached, so most requests cost one call.
    QString token()
    {
        if (m_token.isEmpty())
            signIn(m_signIn.adminUsername, m_signIn.adminPassword);
        return m_token;
    }

    http::Result get(const QString &pathAndQuery)
    {
        // The URL is built from baseUrl() and the raw text, so the query part stays exactly as the
        // data row wrote it.
        return testing::await(http::call(m_nam, QStringLiteral("GET"), QUrl(m_backend->baseUrl() + pathAndQuery), {},
                                         http::bearer(token())));
    }

    http::Result post(const QString &path, const QByteArray &body)
    {
        return testing::await(http::call(m_nam, QStringLiteral("POST"), m_backend->url(path), body, http::bearer(token())));
    }

    std::unique_ptr<BackendDouble> m_backend;
    DemoSignIn m_signIn;
    QString m_token;
    QNetworkAccessManager m_nam;
};

TESOKA_TEST(DemoDataTest);
#include "DemoDataTest.moc"
