/*
 * Checks three ways of reading a JSON value as a double against one table. The converter gives 0.0
 * for anything it cannot read. The strict parser throws FormatException on text it cannot read,
 * but gives 0.0 for null, lists and booleans. The nullable parser gives an empty optional for all
 * of these. A last test checks that the converter writes a whole number as a JSON float.
 */
#include "core/utils/DecimalConverter.h"
#include "core/utils/DecimalParser.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QTest>

Q_DECLARE_METATYPE(Json)

// Each row: a JSON value and what the three readers make of it.
// NaN in an expectation stands for "fails" (parse) or "nothing" (parseNullable).
class DecimalReadersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readers_data()
    {
        QTest::addColumn<Json>("value");
        QTest::addColumn<double>("converted");
        QTest::addColumn<double>("parsed");
        QTest::addColumn<double>("nullable");
        const double none = qQNaN();
        QTest::newRow("integer") << Json(3) << 3.0 << 3.0 << 3.0;
        QTest::newRow("real") << Json(2.5) << 2.5 << 2.5 << 2.5;
        QTest::newRow("numeric text") << Json("15.5") << 15.5 << 15.5 << 15.5;
        QTest::newRow("padded text with exponent") << Json(" -1.5e2 ") << -150.0 << -150.0 << -150.0;
        QTest::newRow("letters") << Json("abc") << 0.0 << none << none;
        QTest::newRow("comma decimal") << Json("1,5") << 0.0 << none << none;
        QTest::newRow("empty text") << Json("") << 0.0 << none << none;
        // The null, list and boolean rows are where the two parsers differ: parse gives 0.0, while
        // parseNullable gives nothing. For the unreadable text rows above, both fail.
        QTest::newRow("null") << Json(nullptr) << 0.0 << 0.0 << none;
        QTest::newRow("list") << Json::array({1}) << 0.0 << 0.0 << none;
        QTest::newRow("boolean") << Json(true) << 0.0 << 0.0 << none;
    }

    void readers()
    {
        QFETCH(Json, value);
        QFETCH(double, converted);
        QFETCH(double, parsed);
        QFETCH(double, nullable);

        QCOMPARE(DecimalConverter::fromJson(value), converted);
        // NaN never compares equal to itself, so the NaN marker is detected with qIsNaN and turned
        // into a throw check instead of being passed to QCOMPARE.
        if (qIsNaN(parsed))
            QVERIFY_THROWS_EXCEPTION(FormatException, DecimalParser::parse(value));
        else
            QCOMPARE(DecimalParser::parse(value), parsed);
        const auto maybe = DecimalParser::parseNullable(value);
        QCOMPARE(maybe.has_value(), !qIsNaN(nullable));
        if (maybe)
            QCOMPARE(*maybe, nullable);
    }

    void converterWritesANumber()
    {
        QVERIFY(DecimalConverter::toJson(3500.0).is_number_float());
        // The written text must keep its fraction part, so 3500.0 appears as "3500.0" and not as
        // an integer.
        QCOMPARE(DecimalConverter::toJson(3500.0).dump(), std::string("3500.0"));
    }
};

TESOKA_TEST(DecimalReadersTest);
#include "DecimalReadersTest.moc"
