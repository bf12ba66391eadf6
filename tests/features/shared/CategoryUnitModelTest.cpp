/*
 * Checks how CategoryModel and UnitModel read JSON: defaults, nulls, accepted date forms and the
 * inputs that must throw FormatException. It also checks how they write JSON: which keys, in what
 * order, and that timestamps are left out.
 */
#include "core/utils/Exceptions.h"
#include "features/shared/models/CategoryModel.h"
#include "features/shared/models/UnitModel.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

Json parsed(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

QString dumped(const Json &value)
{
    return QString::fromStdString(value.dump());
}

// Lists keys in the order the Json type iterates them, so the comparisons below also fix the
// written key order.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

} // namespace

class CategoryUnitModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A null description becomes an empty optional, and a missing is_active reads as true. A
    // date-only updated_at is accepted. toJson writes no timestamps and keeps description as an
    // explicit null.
    void categoryReadsAndWrites()
    {
        const auto category = CategoryModel::fromJson(parsed(
            R"({"id":"c1","name":"Drinks","description":null,"created_at":"2025-01-02T08:00:00Z","updated_at":"2025-01-02"})"));
        QCOMPARE(category.id, QStringLiteral("c1"));
        QCOMPARE(category.name, QStringLiteral("Drinks"));
        QVERIFY(!category.description);
        QVERIFY(category.isActive);

        const Json json = category.toJson();
        QCOMPARE(keysOf(json), QStringList({"id", "name", "description", "is_active"}));
        QVERIFY(json["description"].is_null());
        QCOMPARE(dumped(json["is_active"]), QStringLiteral("true"));
    }

    // Accepts fractional seconds and a +03:00 offset. Writing, adding the timestamps back and
    // reading again gives the same JSON, so toJson depends only on the five written fields.
    void unitReadsAndWrites()
    {
        const auto unit = UnitModel::fromJson(parsed(
            R"({"id":"u1","name":"Kilogram","symbol":"kg","description":"By weight","is_active":false,
                "created_at":"2025-01-02T08:00:00.123456+03:00","updated_at":"2025-01-02T08:00:00Z"})"));
        QCOMPARE(unit.symbol, QStringLiteral("kg"));
        QCOMPARE(unit.description, std::optional<QString>(QStringLiteral("By weight")));
        QVERIFY(!unit.isActive);
        QCOMPARE(unit.displayName(), QStringLiteral("Kilogram (kg)"));

        const Json json = unit.toJson();
        QCOMPARE(keysOf(json), QStringList({"id", "name", "symbol", "description", "is_active"}));
        Json withTimes = json;
        withTimes["created_at"] = "2025-01-02";
        withTimes["updated_at"] = "2025-01-02";
        QCOMPARE(dumped(UnitModel::fromJson(withTimes).toJson()), dumped(json));
    }

    void displayName()
    {
        UnitModel unit;
        unit.name = QStringLiteral("Piece");
        unit.symbol = QStringLiteral("pcs");
        QCOMPARE(unit.displayName(), QStringLiteral("Piece (pcs)"));
    }

    // Each row breaks one rule that both models share: created_at is missing, month 13 is given, a
    // number is used as a timestamp, a number as id, null as name, or text as the flag. Both
    // models must reject each row.
    void readingFails_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("created_at missing") << QByteArray(R"({"id":"x1","name":"N","symbol":"s","updated_at":"2025-01-02"})");
        QTest::newRow("created_at no date") << QByteArray(R"({"id":"x1","name":"N","symbol":"s","created_at":"2025-13-02","updated_at":"2025-01-02"})");
        QTest::newRow("updated_at a number") << QByteArray(R"({"id":"x1","name":"N","symbol":"s","created_at":"2025-01-02","updated_at":20250102})");
        QTest::newRow("numeric id") << QByteArray(R"({"id":1,"name":"N","symbol":"s","created_at":"2025-01-02","updated_at":"2025-01-02"})");
        QTest::newRow("name null") << QByteArray(R"({"id":"x1","name":null,"symbol":"s","created_at":"2025-01-02","updated_at":"2025-01-02"})");
        QTest::newRow("flag as text") << QByteArray(R"({"id":"x1","name":"N","symbol":"s","is_active":"yes","created_at":"2025-01-02","updated_at":"2025-01-02"})");
    }

    void readingFails()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(FormatException, CategoryModel::fromJson(parsed(text)));
        QVERIFY_THROWS_EXCEPTION(FormatException, UnitModel::fromJson(parsed(text)));
    }

    // The same map without a symbol is a valid category, but reading it as a unit must throw.
    void unitRequiresItsSymbol()
    {
        const auto category = parsed(R"({"id":"x1","name":"N","created_at":"2025-01-02","updated_at":"2025-01-02"})");
        QCOMPARE(CategoryModel::fromJson(category).name, QStringLiteral("N"));
        QVERIFY_THROWS_EXCEPTION(FormatException, UnitModel::fromJson(category));
    }
};

TESOKA_TEST(CategoryUnitModelTest);
#include "CategoryUnitModelTest.moc"
