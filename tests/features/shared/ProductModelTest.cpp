/*
 * Tests ProductModel's reading from JSON, its writing back to JSON and its expiry checks. init
 * installs a ManualClock fixed at readingTime, so fallback timestamps and expiry comparisons do
 * not depend on the real time; cleanup removes it again. Products are built from the three
 * required members plus whatever members a test gives as JSON text. Data-driven rows use NaN for
 * "no discount" and an invalid QDateTime for "no expiry date".
 */
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "features/shared/models/ProductModel.h"
#include "support/TestRunner.h"

#include <QTest>

// Registers Json so it can serve as a QTest data column in the round-trip test.
Q_DECLARE_METATYPE(Json)

namespace {

// The fixed instant the manual clock reports; it is also the value expected for unsent or
// unreadable creation and update times.
const QDateTime readingTime(QDate(2025, 3, 5), QTime(9, 30), Qt::UTC);

// A product of the three required members plus the given members (JSON object text).
Json productWith(const QByteArray &members = "{}")
{
    // Members parsed from the text are merged in with update, so a given key overwrites a required
    // member of the same name.
    Json json = {{"id", "p1"}, {"product_code", "COLA-1"}, {"name", "Cola 500ml"}};
    json.update(Json::parse(members.toStdString()));
    return json;
}

Json fullProduct()
{
    // Every member is set here, mixing text and number prices and an expiry with milliseconds and
    // Z. The key-order and round-trip tests rely on this.
    return productWith(R"({
        "description": "Chilled", "barcode": "12345678", "category_id": "7", "category_name": "Drinks",
        "unit_id": "u1", "unit_symbol": "btl", "cost_price": "1500.50", "selling_price": 2000,
        "discount_price": "1800", "quantity": 24, "low_stock_alert": 6, "image_url": "media/products/cola.png",
        "is_active": false, "is_featured": true, "notes": "Keep upright",
        "expiry_date": "2025-06-30T23:59:59.250Z",
        "created_at": "2025-01-02T08:00:00Z", "updated_at": "2025-02-03T09:00:00Z"})");
}

// Compact dump, so that tests can compare the exact number formatting, for example "2000.0"
// against "2000".
QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Collects keys in the object's iteration order, so comparing the list checks the order toJson
// wrote them in.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

} // namespace

class ProductModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setInstance(std::make_shared<ManualClock>(readingTime)); }
    void cleanup() { Clock::setInstance(nullptr); }

    // NaN as discount stands for "none".
    void pricesAndCounts_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<double>("cost");
        QTest::addColumn<double>("discount");
        QTest::addColumn<qint64>("quantity");
        QTest::addColumn<qint64>("lowStockAlert");
        const double none = qQNaN();
        QTest::newRow("nothing sent") << QByteArray("{}") << 0.0 << none << qint64(0) << qint64(1);
        QTest::newRow("nulls") << QByteArray(R"({"cost_price":null,"discount_price":null,"quantity":null,"low_stock_alert":null})")
                               << 0.0 << none << qint64(0) << qint64(1);
        QTest::newRow("prices as text") << QByteArray(R"({"cost_price":"1500.50","discount_price":"99.5"})")
                                        << 1500.5 << 99.5 << qint64(0) << qint64(1);
        QTest::newRow("unreadable discount") << QByteArray(R"({"discount_price":"abc"})") << 0.0 << none << qint64(0) << qint64(1);
        QTest::newRow("cost of true") << QByteArray(R"({"cost_price":true})") << 0.0 << none << qint64(0) << qint64(1);
        QTest::newRow("numbers") << QByteArray(R"({"cost_price":2500,"discount_price":0,"quantity":-2,"low_stock_alert":10})")
                                 << 2500.0 << 0.0 << qint64(-2) << qint64(10);
    }

    void pricesAndCounts()
    {
        QFETCH(QByteArray, members);
        QFETCH(double, cost);
        QFETCH(double, discount);
        QFETCH(qint64, quantity);
        QFETCH(qint64, lowStockAlert);

        const auto product = ProductModel::fromJson(productWith(members));
        QCOMPARE(product.costPrice, cost);
        // NaN never compares equal, so the presence of a discount is checked on its own before its
        // value.
        QCOMPARE(product.discountPrice.has_value(), !qIsNaN(discount));
        if (product.discountPrice)
            QCOMPARE(*product.discountPrice, discount);
        QCOMPARE(product.quantity, quantity);
        QCOMPARE(product.lowStockAlert, lowStockAlert);
    }

    // Each row must make fromJson throw FormatException. The cases are price text that is not a
    // plain decimal, a count given as a fraction or as text, a numeric id or category id, a
    // required member that is missing or null, a flag of the wrong type, and a top level that is
    // not an object.
    void readingFails_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cost not a number") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","cost_price":"abc"})");
        QTest::newRow("selling price with comma") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","selling_price":"1,5"})");
        QTest::newRow("quantity 5.0") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","quantity":5.0})");
        QTest::newRow("quantity as text") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","quantity":"5"})");
        QTest::newRow("low stock fractional") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","low_stock_alert":1.5})");
        QTest::newRow("numeric category id") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","category_id":7})");
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"product_code":"C1","name":"Cola"})");
        QTest::newRow("id missing") << QByteArray(R"({"product_code":"C1","name":"Cola"})");
        QTest::newRow("name null") << QByteArray(R"({"id":"p1","product_code":"C1","name":null})");
        QTest::newRow("description a number") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","description":5})");
        QTest::newRow("flag as text") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","is_active":"true"})");
        QTest::newRow("flag as number") << QByteArray(R"({"id":"p1","product_code":"C1","name":"Cola","is_featured":1})");
        QTest::newRow("not an object") << QByteArray(R"(["p1"])");
    }

    void readingFails()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(FormatException, ProductModel::fromJson(Json::parse(text.toStdString())));
    }

    // Null and absent optional members both read as empty. A null is_active falls back to true,
    // and an absent is_featured to false.
    void optionalMembersAndFlags()
    {
        const auto bare = ProductModel::fromJson(productWith(R"({"description":null,"is_active":null})"));
        QVERIFY(!bare.description && !bare.barcode && !bare.categoryId && !bare.unitId && !bare.notes);
        QVERIFY(bare.isActive);
        QVERIFY(!bare.isFeatured);

        const auto textCategory = ProductModel::fromJson(productWith(R"({"category_id":"7"})"));
        QCOMPARE(textCategory.categoryId, std::optional<QString>(QStringLiteral("7")));
    }

    // An invalid QDateTime as expected value stands for "none".
    void expiryDateReading_data()
    {
        // Times with no zone read as LocalTime, and times with Z or an offset read as UTC
        // converted by that offset. For example, 14:07:30.123456+03:00 becomes 11:07:30.123 UTC,
        // keeping milliseconds in the QDateTime. 23:00 at -01:30 moves to 00:30 UTC on the next
        // day. Impossible dates, words and numbers give no expiry date.
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<QDateTime>("expected");
        const QDate day(2025, 3, 5);
        QTest::newRow("date only") << QByteArray(R"({"expiry_date":"2025-03-05"})") << QDateTime(day, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("date without hyphens") << QByteArray(R"({"expiry_date":"20250305"})") << QDateTime(day, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("hours and minutes") << QByteArray(R"({"expiry_date":"2025-03-05T14:07"})") << QDateTime(day, QTime(14, 7), Qt::LocalTime);
        QTest::newRow("utc") << QByteArray(R"({"expiry_date":"2025-03-05T14:07:30Z"})") << QDateTime(day, QTime(14, 7, 30), Qt::UTC);
        QTest::newRow("blank, fraction and offset") << QByteArray(R"({"expiry_date":"2025-03-05 14:07:30.123456+03:00"})")
                                                    << QDateTime(day, QTime(11, 7, 30, 123), Qt::UTC);
        QTest::newRow("negative offset") << QByteArray(R"({"expiry_date":"2025-03-05T23:00:00-0130"})")
                                         << QDateTime(day.addDays(1), QTime(0, 30), Qt::UTC);
        QTest::newRow("month 13") << QByteArray(R"({"expiry_date":"2025-13-01"})") << QDateTime();
        QTest::newRow("30 February") << QByteArray(R"({"expiry_date":"2025-02-30"})") << QDateTime();
        QTest::newRow("hour 25") << QByteArray(R"({"expiry_date":"2025-03-05T25:00"})") << QDateTime();
        QTest::newRow("words") << QByteArray(R"({"expiry_date":"next week"})") << QDateTime();
        QTest::newRow("a number") << QByteArray(R"({"expiry_date":20250305})") << QDateTime();
    }

    void expiryDateReading()
    {
        QFETCH(QByteArray, members);
        QFETCH(QDateTime, expected);

        const auto product = ProductModel::fromJson(productWith(members));
        QCOMPARE(product.expiryDate.has_value(), expected.isValid());
        if (product.expiryDate) {
            QCOMPARE(*product.expiryDate, expected);
            // QDateTime equality compares instants only, so the time spec is checked separately.
            QCOMPARE(product.expiryDate->timeSpec(), expected.timeSpec());
        }
    }

    // Creation and update times that are unreadable or not text fall back to the clock's current
    // time. A sent createdAt is not copied into updatedAt.
    void timesFallBackToTheMomentOfReading()
    {
        const auto unsent = ProductModel::fromJson(productWith(R"({"created_at":"2025-13-40","updated_at":7})"));
        QCOMPARE(unsent.createdAt, readingTime);
        QCOMPARE(unsent.updatedAt, readingTime);

        const auto sent = ProductModel::fromJson(productWith(R"({"created_at":"2025-01-02T08:00:00Z"})"));
        QCOMPARE(sent.createdAt, QDateTime(QDate(2025, 1, 2), QTime(8, 0), Qt::UTC));
        QCOMPARE(sent.updatedAt, readingTime);
    }

    // toJson writes the 17 keys listed here in this order; category_name, unit_symbol, created_at
    // and updated_at are read but never written. Prices are written as floats even when sent as
    // the integer 2000, and the expiry keeps its milliseconds with a trailing Z.
    void toJsonWritesSeventeenKeysInOrder()
    {
        const Json json = ProductModel::fromJson(fullProduct()).toJson();
        QCOMPARE(keysOf(json), QStringList({"id", "product_code", "name", "description", "barcode", "category_id",
                                            "unit_id", "cost_price", "selling_price", "discount_price", "quantity",
                                            "low_stock_alert", "image_url", "is_active", "is_featured", "notes",
                                            "expiry_date"}));
        QVERIFY(json["cost_price"].is_number_float());
        QVERIFY(json["selling_price"].is_number_float());
        QCOMPARE(dumped(json["selling_price"]), QStringLiteral("2000.0"));
        QVERIFY(json["quantity"].is_number_integer());
        QCOMPARE(dumped(json["expiry_date"]), QStringLiteral("\"2025-06-30T23:59:59.250Z\""));

        // Empty optional members are written as null rather than left out, so the key count stays
        // at 17.
        const Json bare = ProductModel::fromJson(productWith()).toJson();
        QCOMPARE(keysOf(bare).size(), 17);
        for (const char *key : {"description", "barcode", "category_id", "unit_id", "discount_price", "image_url",
                                "notes", "expiry_date"})
            QVERIFY2(bare[key].is_null(), key);
    }

    // The expiry keeps its microseconds through a read and write. Nanoseconds are cut to six
    // digits, whole milliseconds are written with three digits, and four digits are padded to six.
    // A local time is written without Z.
    void expiryMicrosecondsRoundTrip_data()
    {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("written");
        QTest::newRow("microseconds, utc") << "2025-06-30T23:59:59.123456Z" << "2025-06-30T23:59:59.123456Z";
        QTest::newRow("microseconds, local") << "2025-06-30T18:00:00.000007" << "2025-06-30T18:00:00.000007";
        QTest::newRow("nanoseconds cut") << "2025-06-30T23:59:59.123456789Z" << "2025-06-30T23:59:59.123456Z";
        QTest::newRow("whole milliseconds") << "2025-06-30T23:59:59.120000Z" << "2025-06-30T23:59:59.120Z";
        QTest::newRow("four digits") << "2025-06-30T23:59:59.1234Z" << "2025-06-30T23:59:59.123400Z";
    }

    void expiryMicrosecondsRoundTrip()
    {
        QFETCH(QString, sent);
        QFETCH(QString, written);
        const Json source = productWith(QStringLiteral(R"({"expiry_date":"%1"})").arg(sent).toUtf8());
        const Json json = ProductModel::fromJson(source).toJson();
        QCOMPARE(json::toQString(json["expiry_date"].get<std::string>()), written);
        // Reading the written text back and writing it again must give the same text.
        QCOMPARE(json::toQString(ProductModel::fromJson(json).toJson()["expiry_date"].get<std::string>()), written);
    }

    void readingBackToJsonKeepsTheValues_data()
    {
        QTest::addColumn<Json>("source");
        QTest::newRow("every member, utc expiry") << fullProduct();
        QTest::newRow("nulls, local expiry") << productWith(R"({"expiry_date":"2025-06-30T18:00:00.5","quantity":3})");
    }

    void readingBackToJsonKeepsTheValues()
    {
        QFETCH(Json, source);
        const auto product = ProductModel::fromJson(source);
        const auto back = ProductModel::fromJson(product.toJson());

        // The whole written JSON must match as text as well as member by member. categoryName and
        // unitSymbol are never written, so they come back empty, and both timestamps fall back to
        // readingTime. Both rows set an expiry, so the dereference on the next line has a value.
        QCOMPARE(dumped(back.toJson()), dumped(product.toJson()));
        QCOMPARE(back.id, product.id);
        QCOMPARE(back.costPrice, product.costPrice);
        QCOMPARE(back.discountPrice, product.discountPrice);
        QCOMPARE(back.quantity, product.quantity);
        QCOMPARE(back.isActive, product.isActive);
        QCOMPARE(back.expiryDate, product.expiryDate);
        QCOMPARE(back.expiryDate->timeSpec(), product.expiryDate->timeSpec());
        QVERIFY(!back.categoryName && !back.unitSymbol);
        QCOMPARE(back.createdAt, readingTime);
        QCOMPARE(back.updatedAt, readingTime);
    }

    // A product is expired only once its expiry is strictly in the past: one second past counts,
    // the current moment does not. It is expiring soon from exactly one day ahead up to, but not
    // including, 31 days ahead.
    void expiry_data()
    {
        QTest::addColumn<qint64>("secondsAhead");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<bool>("expiringSoon");
        constexpr qint64 hour = 3600, day = 24 * hour;
        QTest::newRow("now") << qint64(0) << false << false;
        QTest::newRow("12 hours ahead") << 12 * hour << false << false;
        QTest::newRow("exactly 1 day ahead") << day << false << true;
        QTest::newRow("25 hours ahead") << 25 * hour << false << true;
        QTest::newRow("30 days 23 hours ahead") << 30 * day + 23 * hour << false << true;
        QTest::newRow("exactly 31 days ahead") << 31 * day << false << false;
        QTest::newRow("31 days 1 hour ahead") << 31 * day + hour << false << false;
        QTest::newRow("1 second past") << qint64(-1) << true << false;
        QTest::newRow("2 days past") << -2 * day << true << false;
    }

    void expiry()
    {
        QFETCH(qint64, secondsAhead);
        QFETCH(bool, expired);
        QFETCH(bool, expiringSoon);

        ProductModel product;
        // A default-constructed model with only the expiry date set, so nothing else can affect
        // the two checks.
        product.expiryDate = readingTime.addSecs(secondsAhead);
        QCOMPARE(product.isExpired(), expired);
        QCOMPARE(product.isExpiringSoon(), expiringSoon);
    }

    void noExpiryDateIsNeitherExpiredNorExpiring()
    {
        const auto product = ProductModel::fromJson(productWith());
        QVERIFY(!product.isExpired());
        QVERIFY(!product.isExpiringSoon());
    }

    // A date-only expiry reads as local midnight, so the product counts as expired from the first
    // second of that day onward. This test swaps in its own clock, which cleanup clears.
    void dateOnlyExpiryEndsAtTheStartOfThatDay()
    {
        const auto product = ProductModel::fromJson(productWith(R"({"expiry_date":"2025-03-05"})"));
        auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2025, 3, 4), QTime(23, 59, 59), Qt::LocalTime));
        Clock::setInstance(clock);
        QVERIFY(!product.isExpired());
        clock->set(QDateTime(QDate(2025, 3, 5), QTime(0, 0, 1), Qt::LocalTime));
        QVERIFY(product.isExpired());
        clock->set(QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59), Qt::LocalTime));
        QVERIFY(product.isExpired());
    }
};

TESOKA_TEST(ProductModelTest);
#include "ProductModelTest.moc"
