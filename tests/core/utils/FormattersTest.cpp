/*
 * Checks currency, date and capitalisation output from Formatters. Setup forces a German default
 * locale and a UTC+3 zone before the tests and restores both afterwards. This shows that the
 * output ignores the locale's separators and month names and shows UTC times in local time.
 * Currency amounts are rounded half away from zero to whole units, use comma groups and put the
 * minus before the prefix. Dates use English month abbreviations and a 12-hour clock.
 */
#include "core/utils/Formatters.h"
#include "support/TestRunner.h"

#include <QLocale>
#include <QTest>

#include <ctime>

// Runs under a German default locale and a fixed UTC+3 zone: the texts must
// not follow the machine's locale, and UTC times are shown in local time.
class FormattersTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Both the old value and whether TZ was set at all are kept, so a TZ that was unset is
        // unset again rather than left empty.
        m_savedTz = qgetenv("TZ");
        m_hadTz = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "EAT-3");
        // tzset makes the C library read TZ again; without it, local-time conversion could keep
        // the previous zone.
        tzset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void cleanupTestCase()
    {
        // Restores the machine's locale as the default.
        QLocale::setDefault(QLocale::system());
        if (m_hadTz)
            qputenv("TZ", m_savedTz);
        else
            qunsetenv("TZ");
        // Rereads TZ so later tests see the restored zone.
        tzset();
    }

    void currency_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "UGX 0";
        QTest::newRow("below a thousand") << 999.0 << "UGX 999";
        // 999.5 rounds to 1000, which then takes a group separator, so rounding must come before
        // grouping.
        QTest::newRow("half rounds up into a group") << 999.5 << "UGX 1,000";
        QTest::newRow("half away from zero") << 2.5 << "UGX 3";
        QTest::newRow("negative half away from zero") << -2.5 << "-UGX 3";
        QTest::newRow("millions") << 1234567.4 << "UGX 1,234,567";
        QTest::newRow("negative") << -1234.4 << "-UGX 1,234";
        QTest::newRow("negative whole") << -500.0 << "-UGX 500";
        QTest::newRow("six digits") << 123456.0 << "UGX 123,456";
        // This amount exceeds the 32-bit integer range, so rounding and grouping must not pass
        // through a 32-bit int.
        QTest::newRow("beyond 32 bits") << 12345678901.0 << "UGX 12,345,678,901";
        // -0.4 rounds to zero and is shown with no minus sign.
        QTest::newRow("negative that rounds to zero") << -0.4 << "UGX 0";
    }

    void currency()
    {
        QFETCH(double, amount);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::currency(amount), expected);
    }

    void dates_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("dateTime");
        const QDate march5(2026, 3, 5);
        QTest::newRow("afternoon") << QDateTime(march5, QTime(14, 7)) << "Mar 05, 2026" << "Mar 05, 2026 02:07 PM";
        // Hour 0 is written as 12 AM.
        QTest::newRow("midnight") << QDateTime(march5, QTime(0, 5)) << "Mar 05, 2026" << "Mar 05, 2026 12:05 AM";
        QTest::newRow("noon") << QDateTime(QDate(2025, 12, 31), QTime(12, 0)) << "Dec 31, 2025"
                              << "Dec 31, 2025 12:00 PM";
        // 11:07 UTC plus three hours is 14:07 local, shown as 02:07 PM.
        QTest::newRow("UTC shown in local time") << QDateTime(march5, QTime(11, 7), Qt::UTC) << "Mar 05, 2026"
                                                 << "Mar 05, 2026 02:07 PM";
        QTest::newRow("UTC evening is the next local day")
            << QDateTime(QDate(2026, 3, 4), QTime(22, 30), Qt::UTC) << "Mar 05, 2026" << "Mar 05, 2026 01:30 AM";
    }

    void dates()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, date);
        QFETCH(QString, dateTime);
        QCOMPARE(Formatters::date(time), date);
        QCOMPARE(Formatters::dateTime(time), dateTime);
    }

    void capitalize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("one letter") << "a" << "A";
        QTest::newRow("mixed case") << "hELLO" << "Hello";
        QTest::newRow("rest lower-cased") << "cASH sALE" << "Cash sale";
    }

    void capitalize()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Formatters::capitalize(text), expected);
    }

private:
    // Hold the caller's TZ between initTestCase and cleanupTestCase.
    QByteArray m_savedTz;
    bool m_hadTz = false;
};

TESOKA_TEST(FormattersTest);
#include "FormattersTest.moc"
