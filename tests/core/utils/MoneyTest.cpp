/*
 * Checks Money's conversion of a double amount to whole hundredths and its comparison of two
 * amounts in hundredths. Halves round up, and magnitudes of 1e13 and above, NaN and the infinities
 * give no value. compare gives no ordering when either side cannot be converted.
 */
#include "core/utils/Money.h"
#include "support/TestRunner.h"

#include <QTest>

#include <limits>

class MoneyTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void holdsAmountsBelowTheLimitInHundredths_data()
    {
        QTest::addColumn<double>("amount");
        // -1 can mark the empty optional because no accepted amount in this table converts to -1.
        QTest::addColumn<qint64>("hundredths"); // -1: refused
        QTest::newRow("zero") << 0.0 << qint64(0);
        // This double sum is not exactly 900.90, yet it must still become 90090.
        QTest::newRow("sum of tenths") << 300.30 + 600.60 << qint64(90090);
        // 0.125 is exact in binary, so this really is half a hundredth, and it rounds up to 13.
        QTest::newRow("half a hundredth goes up") << 0.125 << qint64(13);
        QTest::newRow("largest accepted") << 9999999999999.99 << qint64(999999999999999);
        QTest::newRow("negative within the limit") << -9999999999999.99 << qint64(-999999999999999);
        // The limit itself is refused; 9999999999999.99 is the largest amount kept.
        QTest::newRow("the limit") << 1e13 << qint64(-1);
        QTest::newRow("negative limit") << -1e13 << qint64(-1);
        // 1e17 times 100 is 1e19, above the qint64 maximum of about 9.22e18, so the bound has to
        // be checked before converting.
        QTest::newRow("wraps 64 bits in hundredths") << 1e17 << qint64(-1);
        QTest::newRow("negative 1e17") << -1e17 << qint64(-1);
        QTest::newRow("past 64 bits") << 1e22 << qint64(-1);
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(-1);
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(-1);
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << qint64(-1);
    }

    void holdsAmountsBelowTheLimitInHundredths()
    {
        QFETCH(double, amount);
        QFETCH(qint64, hundredths);
        const std::optional<qint64> expected = hundredths == -1 ? std::nullopt : std::optional(hundredths);
        QCOMPARE(Money::cents(amount), expected);
    }

    void comparesInHundredthsAndRefusesWhatItCannotHold_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("other");
        QTest::addColumn<int>("order"); // -1, 0, 1; 2: refused
        // Once both sides are in hundredths they are equal, whatever rounding the double addition
        // left.
        QTest::newRow("float sum equals its total") << 300.30 + 600.60 << 900.90 << 0;
        QTest::newRow("a hundredth less") << 900.89 << 900.90 << -1;
        QTest::newRow("more") << 1000.0 << 900.90 << 1;
        QTest::newRow("1e17 against a total") << 1e17 << 5000.0 << 2;
        // An out-of-range value on either side refuses the whole comparison.
        QTest::newRow("a total past the limit") << 5000.0 << 1e13 << 2;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0 << 2;
    }

    void comparesInHundredthsAndRefusesWhatItCannotHold()
    {
        QFETCH(double, amount);
        QFETCH(double, other);
        QFETCH(int, order);
        const std::optional<std::strong_ordering> compared = Money::compare(amount, other);
        if (order == 2) {
            QVERIFY(!compared);
            return;
        }
        QVERIFY(compared);
        // Turns the std::strong_ordering into -1, 0 or 1 to match the table.
        QCOMPARE(*compared < 0 ? -1 : *compared > 0 ? 1 : 0, order);
    }
};

TESOKA_TEST(MoneyTest);
#include "MoneyTest.moc"
