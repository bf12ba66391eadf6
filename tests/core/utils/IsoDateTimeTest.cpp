/*
 * Checks IsoDateTime's parser against timestamp text. Each accepted row must give the same
 * QDateTime with the same time spec, and extraMicroseconds must return the fraction digits past
 * the millisecond. Each refused row must give no value from tryParse, zero extra microseconds and
 * a FormatException from parse. A last test checks that format, given those extra microseconds,
 * writes a parsed UTC time back as the same text, and writes a local time with milliseconds and no
 * zone.
 */
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "support/TestRunner.h"

#include <QTest>

class IsoDateTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWhatTheBackendWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        // QDateTime only holds milliseconds, so fraction digits four to six are checked as a
        // separate count; for example, .123456 gives 123 ms and 456.
        QTest::addColumn<int>("extraMicroseconds");

        // Unset fields default to zero, so utc(2025, 3, 1) is midnight UTC; text without a zone
        // must equal a local time instead.
        const auto utc = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
        };
        const auto local = [](int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::LocalTime);
        };
        QTest::newRow("date alone is local midnight") << "2025-03-01" << local(2025, 3, 1) << 0;
        QTest::newRow("date without hyphens") << "20250301" << local(2025, 3, 1) << 0;
        QTest::newRow("one hyphen") << "2025-0301" << local(2025, 3, 1) << 0;
        QTest::newRow("six-digit year before hyphens") << "202503-01" << local(2025, 3, 1) << 0;
        QTest::newRow("microseconds in UTC") << "2025-03-01T08:00:00.123456Z" << utc(2025, 3, 1, 8, 0, 0, 123) << 456;
        QTest::newRow("positive offset") << "2025-03-02T09:30:15.654321+03:00" << utc(2025, 3, 2, 6, 30, 15, 654)
                                         << 321;
        // -0230 puts local time two and a half hours behind UTC, so 22:00 becomes 00:30 UTC on the
        // next day.
        QTest::newRow("negative offset crosses the day") << "2025-03-01T22:00-0230" << utc(2025, 3, 2, 0, 30) << 0;
        QTest::newRow("offset of hours only") << "2025-03-01T10:00+05" << utc(2025, 3, 1, 5) << 0;
        QTest::newRow("blank before time and zone") << "2025-03-01 10:15:30 Z" << utc(2025, 3, 1, 10, 15, 30) << 0;
        QTest::newRow("lower-case zone") << "2025-03-01T10:15z" << utc(2025, 3, 1, 10, 15) << 0;
        QTest::newRow("compact time") << "20250301T101530" << local(2025, 3, 1, 10, 15, 30) << 0;
        QTest::newRow("hour alone") << "2025-03-01T07" << local(2025, 3, 1, 7) << 0;
        // A comma also works as the decimal mark, and the single digit 5 is read as 500 ms.
        QTest::newRow("short fraction pads") << "2025-03-01T10:15:30,5Z" << utc(2025, 3, 1, 10, 15, 30, 500) << 0;
        QTest::newRow("long fraction keeps six digits") << "2025-03-01T10:15:30.1234567Z"
                                                        << utc(2025, 3, 1, 10, 15, 30, 123) << 456;
        // .1234 is padded to 123400 microseconds, so the extra part is 400, not 4.
        QTest::newRow("fraction of four digits") << "2025-03-01T10:15:30.1234Z" << utc(2025, 3, 1, 10, 15, 30, 123)
                                                 << 400;
        QTest::newRow("signed year") << "+2025-03-01T00:00Z" << utc(2025, 3, 1) << 0;
    }

    void readsWhatTheBackendWrites()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QFETCH(int, extraMicroseconds);
        const auto parsed = IsoDateTime::tryParse(text);
        QVERIFY(parsed.has_value());
        // The spec is compared on its own because QDateTime equality compares instants, so a local
        // row read as UTC could still pass on a machine whose zone is UTC.
        QCOMPARE(parsed->timeSpec(), expected.timeSpec());
        QCOMPARE(*parsed, expected);
        QCOMPARE(IsoDateTime::extraMicroseconds(text), extraMicroseconds);
    }

    void refusesWhatIsNotADateTime_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is named by its text. The rows cover single-digit fields, an out-of-range
        // month, day, hour, minute or offset, a zone without a time, dangling separators, year
        // zero, text around the value and a seven-digit year.
        for (const char *text : {"", "2025", "2025-3-01", "2025-03-1", "2025-13-01", "2025-02-30", "2025-03-01Z",
                                 "2025-03-01 ", "2025-03-01T", "2025-03-01T1", "2025-03-01T24:00",
                                 "2025-03-01T10:60", "2025-03-01T10:15:30.", "2025-03-01T10:15+05:",
                                 "2025-03-01T10:15+053", "2025-03-01T10:15+24:00", "2025-03-01T10:15+05:60",
                                 "0000-01-01", "2025-03-01x", "x2025-03-01", "2025-03-01T10:15:30.5 junk",
                                 "1234567-01-01"})
            QTest::newRow(text) << QString::fromLatin1(text);
        // These are digits to Unicode, but they must not be accepted as hour digits.
        QTest::newRow("non-ASCII digits") << QStringLiteral("2025-03-01T\u0661\u0662:00");
    }

    void refusesWhatIsNotADateTime()
    {
        QFETCH(QString, text);
        QCOMPARE(IsoDateTime::tryParse(text), std::nullopt);
        // Refused text reports zero extra microseconds, not some partial fraction.
        QCOMPARE(IsoDateTime::extraMicroseconds(text), 0);
        QVERIFY_THROWS_EXCEPTION(FormatException, IsoDateTime::parse(text));
    }

    void formatRoundTrips()
    {
        const QString text = QStringLiteral("2025-03-02T06:30:15.654321Z");
        const QDateTime time = IsoDateTime::parse(text);
        // The parsed time loses the last three fraction digits, so they are passed back in to
        // rebuild .654321.
        QCOMPARE(IsoDateTime::format(time, IsoDateTime::extraMicroseconds(text)), text);
        const QDateTime local(QDate(2025, 3, 1), QTime(10, 0), Qt::LocalTime);
        // A local time is written with three fraction digits and no zone suffix.
        QCOMPARE(IsoDateTime::format(local), QStringLiteral("2025-03-01T10:00:00.000"));
    }
};

TESOKA_TEST(IsoDateTimeTest);
#include "IsoDateTimeTest.moc"
