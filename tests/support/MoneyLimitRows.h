#pragma once

#include <QString>
#include <QTest>

namespace testing {

// Rows of a "text" column with amounts a field without a digit filter lets
// through and the money limit must refuse.
inline void addMoneyPastLimitRows()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("the limit") << "10000000000000";
    QTest::newRow("past 64 bits in hundredths") << "100000000000000000";
    QTest::newRow("exponent") << "1e17";
    QTest::newRow("not a number") << "nan";
    QTest::newRow("infinity") << "inf";
}

} // namespace testing
