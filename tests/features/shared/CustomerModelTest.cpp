/*
 * Checks how CustomerModel reads and writes JSON, and checks its small helpers. fromJson is
 * checked for every field, for amounts that fall back to 0 on values that aren't numeric, and for
 * the malformed inputs that throw FormatException. toJson is checked for its exact output,
 * including times written in UTC with their fraction kept. The helpers covered are equality by id,
 * the text form, the credit check and the contact line.
 */
#include "core/utils/Exceptions.h"
#include "features/shared/models/CustomerModel.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

Json customerJson()
{
    // Amounts arrive both as text and as a number, email and notes are null, discount_percentage
    // is absent, and updated_at carries milliseconds.
    return Json::parse(R"({"id":"c1","name":"Jane","email":null,"phone":"0700123456","address":"Kampala",
        "company_name":"Jane Ltd","tax_number":"T-9","credit_limit":"500","current_credit":100.5,
        "is_active":false,"notes":null,"shop_id":"s1","created_at":"2025-01-02T08:00:00Z",
        "updated_at":"2025-01-03T09:30:00.250Z","created_by_id":"u1"})");
}

CustomerModel customer(double limit, double owed, std::optional<QString> phone = {}, std::optional<QString> email = {})
{
    // Only id, name, the two amounts and the optional contacts are set, and everything else keeps
    // its default.
    CustomerModel c;
    c.id = QStringLiteral("c1");
    c.name = QStringLiteral("Jane");
    c.creditLimit = limit;
    c.currentCredit = owed;
    c.phone = std::move(phone);
    c.email = std::move(email);
    return c;
}

} // namespace

class CustomerModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAndWritesEveryField()
    {
        const CustomerModel c = CustomerModel::fromJson(customerJson());
        // credit_limit came in as the text "500" and is read as 500.
        QCOMPARE(c.creditLimit, 500.0);
        QCOMPARE(c.currentCredit, 100.5);
        // discount_percentage is absent from the input and reads as 0.
        QCOMPARE(c.discountPercentage, 0.0);
        QVERIFY(!c.isActive);
        QVERIFY(!c.email);
        QCOMPARE(c.createdById, std::optional<QString>(QStringLiteral("u1")));
        QCOMPARE(c.updatedAt, QDateTime(QDate(2025, 1, 3), QTime(9, 30, 0, 250), Qt::UTC));

        // The written form has amounts as numbers, adds discount_percentage, and gives the
        // created_at with no fraction a ".000" part.
        QCOMPARE(QString::fromStdString(c.toJson().dump()),
                 QStringLiteral(R"({"id":"c1","name":"Jane","email":null,"phone":"0700123456","address":"Kampala",)"
                                R"("company_name":"Jane Ltd","tax_number":"T-9","credit_limit":500.0,"current_credit":100.5,)"
                                R"("discount_percentage":0.0,"is_active":false,"notes":null,"shop_id":"s1",)"
                                R"("created_at":"2025-01-02T08:00:00.000Z","updated_at":"2025-01-03T09:30:00.250Z","created_by_id":"u1"})"));
    }

    void timesKeepTheirMicroseconds()
    {
        Json source = customerJson();
        // A fraction of one microsecond is kept to six digits. The time with an offset is moved to
        // UTC, so 12:30:00.250750+03:00 is written as 09:30:00.250750Z.
        source["created_at"] = "2025-01-02T08:00:00.000001Z";
        source["updated_at"] = "2025-01-03T12:30:00.250750+03:00";
        const Json written = CustomerModel::fromJson(source).toJson();
        QCOMPARE(json::toQString(written["created_at"].get<std::string>()), QStringLiteral("2025-01-02T08:00:00.000001Z"));
        QCOMPARE(json::toQString(written["updated_at"].get<std::string>()), QStringLiteral("2025-01-03T09:30:00.250750Z"));
        // Reading the written form and writing it again yields identical text.
        QCOMPARE(CustomerModel::fromJson(written).toJson().dump(), written.dump());
    }

    // Numbers and numeric text are read as numbers. Any other text, null or a boolean reads as 0
    // instead of failing.
    void amountsAreLenient_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<double>("read");
        QTest::newRow("number") << QByteArray("250") << 250.0;
        QTest::newRow("numeric text") << QByteArray(R"("12.75")") << 12.75;
        QTest::newRow("word") << QByteArray(R"("ten")") << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0.0;
        QTest::newRow("boolean") << QByteArray("true") << 0.0;
    }
    void amountsAreLenient()
    {
        QFETCH(QByteArray, value);
        QFETCH(double, read);
        Json json = customerJson();
        json["credit_limit"] = Json::parse(value.toStdString());
        QCOMPARE(CustomerModel::fromJson(json).creditLimit, read);
    }

    void readingFails_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // empty: the member is removed
        // Each row breaks one required field: a time that is missing or won't parse, a missing id,
        // a null name, or a phone or is_active of the wrong JSON type.
        QTest::newRow("updated_at missing") << "updated_at" << QByteArray();
        QTest::newRow("created_at not a date") << "created_at" << QByteArray(R"("last week")");
        QTest::newRow("id missing") << "id" << QByteArray();
        QTest::newRow("name null") << "name" << QByteArray("null");
        QTest::newRow("phone a number") << "phone" << QByteArray("700123456");
        QTest::newRow("is_active text") << "is_active" << QByteArray(R"("true")");
    }
    void readingFails()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        Json json = customerJson();
        if (value.isEmpty())
            json.erase(key.toStdString());
        else
            json[key.toStdString()] = Json::parse(value.toStdString());
        QVERIFY_THROWS_EXCEPTION(FormatException, CustomerModel::fromJson(json));
    }

    void equalityIsById()
    {
        // Two models with the same id are equal even when their names differ; changing the id
        // breaks the equality.
        CustomerModel other = customer(0, 0);
        other.name = QStringLiteral("Someone else");
        QVERIFY(customer(0, 0) == other);
        other.id = QStringLiteral("c2");
        QVERIFY(!(customer(0, 0) == other));
        // The text form shows only id and name.
        QCOMPARE(customer(0, 0).toString(), QStringLiteral("CustomerModel(id: c1, name: Jane)"));
    }

    void creditAvailable_data()
    {
        // A limit of 0 means no limit. Otherwise credit is available only while the amount owed is
        // below the limit, so owing exactly the limit is not available.
        QTest::addColumn<double>("limit");
        QTest::addColumn<double>("owed");
        QTest::addColumn<bool>("available");
        QTest::newRow("no limit") << 0.0 << 900.0 << true;
        QTest::newRow("at the limit") << 1000.0 << 1000.0 << false;
        QTest::newRow("just under") << 1000.0 << 999.99 << true;
        QTest::newRow("over") << 1000.0 << 1200.0 << false;
    }
    void creditAvailable()
    {
        QFETCH(double, limit);
        QFETCH(double, owed);
        QFETCH(bool, available);
        QCOMPARE(customer(limit, owed).hasCreditAvailable(), available);
    }

    void contactInfo_data()
    {
        QTest::addColumn<QString>("phone"); // a dash: none
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("info");
        QTest::newRow("both") << "0700" << "j@x.ug" << QStringLiteral("0700 • j@x.ug");
        QTest::newRow("empty phone") << "" << "j@x.ug" << "j@x.ug";
        QTest::newRow("phone only") << "0700" << "-" << "0700";
        QTest::newRow("neither") << "-" << "" << "";
    }
    void contactInfo()
    {
        QFETCH(QString, phone);
        QFETCH(QString, email);
        QFETCH(QString, info);
        // "-" gives nullopt, while "" is an empty string that contactInfo skips like a missing
        // one. When both values are present they are joined with " • ".
        const auto given = [](const QString &v) { return v == "-" ? std::nullopt : std::optional<QString>(v); };
        QCOMPARE(customer(0, 0, given(phone), given(email)).contactInfo(), info);
    }
};

TESOKA_TEST(CustomerModelTest);
#include "CustomerModelTest.moc"
