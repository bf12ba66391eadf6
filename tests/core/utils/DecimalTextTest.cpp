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
        QTest::newRow("just below huge") << 1e20 << "100000000000000000000.0";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "NaN";
        QTest::newRow("negative infinity") << -std::numeric_limits<double>::infinity() << "-Infinity";
    }

    void writesPlainDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(writeDecimalText(value), expected);
        if (!qIsNaN(value) && !qIsInf(value))
            QCOMPARE(readDecimalText(expected), std::optional<double>(value));
    }
};

TESOKA_TEST(DecimalTextTest);
#include "DecimalTextTest.moc"
