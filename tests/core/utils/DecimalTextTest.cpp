/*
 * Fixes the text form of doubles and the grammar accepted when reading it back. writeDecimalText
 * gives the shortest text that reads back to the same value and keeps ".0" on whole numbers. Very
 * small values such as 1.5e-7, and values from 1e21 up, take exponent form, and NaN and infinities
 * are named. Each finite row is read back with readDecimalText to prove the round trip. The
 * reading table accepts signs, a bare leading or trailing point and an exponent. It rejects
 * separators, inner blanks, non-ASCII digits and values too large for a double.
 */
#include "core/utils/DecimalText.h"
#include "support/TestRunner.h"

#include <QTest>

#include <limits>

class DecimalTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesPlainDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("whole") << 3500.0 << "3500.0";
        QTest::newRow("negative fraction") << -2.5 << "-2.5";
        QTest::newRow("shortest round trip") << 0.1 << "0.1";
        QTest::newRow("small plain") << 0.000001 << "0.000001";
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-7";
        QTest::newRow("huge") << 1e21 << "1e+21";
        // 1e20 is still written in full with ".0", while 1e21 in the row above switches to
        // exponent form, so the switch point lies between them.
        QTest::newRow("just below huge") << 1e20 << "100000000000000000000.0";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    }

    void writesPlainDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(writeDecimalText(value), expected);
        // NaN never compares equal to itself, so only finite values are round-tripped through
        // readDecimalText.
        if (!qIsNaN(value) && !qIsInf(value))
            QCOMPARE(readDecimalText(expected), std::optional<double>(value));
    }

    void readsOnlyTheUsualNotation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value"); // -1: not read
        QTest::newRow("whole") << "1500" << 1500.0;
        QTest::newRow("two decimals") << "1500.00" << 1500.0;
        QTest::newRow("blanks around") << " \t12.5\n" << 12.5;
        QTest::newRow("signs") << "+4" << 4.0;
        QTest::newRow("leading point") << ".5" << 0.5;
        QTest::newRow("trailing point") << "5." << 5.0;
        QTest::newRow("exponent") << "2.5E-2" << 0.025;
        QTest::newRow("empty") << "" << -1.0;
        QTest::newRow("point alone") << "." << -1.0;
        QTest::newRow("thousands separator") << "1,500" << -1.0;
        QTest::newRow("word") << "abc" << -1.0;
        QTest::newRow("exponent without digits") << "1e" << -1.0;
        QTest::newRow("two signs") << "--1" << -1.0;
        QTest::newRow("two points") << "1.2.3" << -1.0;
        QTest::newRow("exponent alone") << "e5" << -1.0;
        QTest::newRow("other digits") << QString::fromUtf8("\u0661\u0662") << -1.0;
        QTest::newRow("blank inside") << "1 500" << -1.0;
        // 1e400 overflows a double, so the reader gives nothing rather than an infinity.
        QTest::newRow("beyond a double") << "1e400" << -1.0;
    }

    void readsOnlyTheUsualNotation()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        // A negative expected value is mapped to nullopt, so this table cannot hold a negative
        // number that should read successfully; the sign row uses "+" instead.
        QCOMPARE(readDecimalText(text), value < 0 ? std::nullopt : std::optional<double>(value));
    }
};

TESOKA_TEST(DecimalTextTest);
#include "DecimalTextTest.moc"
