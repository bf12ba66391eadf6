/*
 * Checks that SystemClock::pinZoneFile sets TZ to the system zone file only when TZ is unset,
 * leaves any set value (empty or named) untouched, and keeps local time the same. ScopedTz gives
 * each row its own TZ and restores the run's value afterwards.
 */
#include "core/utils/Clock.h"
#include "support/TestRunner.h"

#include <QTest>

#include <optional>

namespace {

// Sets or removes TZ for the scope and puts the run's own value back after.
class ScopedTz
{
public:
    // The old value is saved before setting, so the destructor can restore even an unset TZ by
    // unsetting it.
    explicit ScopedTz(const std::optional<QByteArray> &value)
        : m_saved(qEnvironmentVariableIsSet("TZ") ? std::optional(qgetenv("TZ")) : std::nullopt)
    {
        set(value);
    }
    ~ScopedTz() { set(m_saved); }
    ScopedTz(const ScopedTz &) = delete;
    ScopedTz &operator=(const ScopedTz &) = delete;

private:
    static void set(const std::optional<QByteArray> &value)
    {
        if (value)
            qputenv("TZ", *value);
        else
            qunsetenv("TZ");
    }
    std::optional<QByteArray> m_saved;
};

qint64 localMidnight()
{
    // Local midnight in epoch milliseconds, taken before and after pinning to show the zone did
    // not change.
    return QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

} // namespace

class SystemClockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pinsTheZoneFileOnlyWhenTzIsAbsent_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The leading colon is the TZ form that names a zone file.
        QTest::newRow("absent: the system's file") << false << QByteArray() << QByteArray(":/etc/localtime");
        // An empty TZ still counts as set, so it is kept.
        QTest::newRow("empty means UTC and stays") << true << QByteArray("") << QByteArray("");
        QTest::newRow("a named zone stays") << true << QByteArray("Africa/Nairobi") << QByteArray("Africa/Nairobi");
    }

    void pinsTheZoneFileOnlyWhenTzIsAbsent()
    {
        QFETCH(bool, set);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        ScopedTz tz(set ? std::optional(before) : std::nullopt);
        const qint64 midnight = localMidnight();

        SystemClock::pinZoneFile();

        QVERIFY(qEnvironmentVariableIsSet("TZ"));
        QCOMPARE(qgetenv("TZ"), after);
        QCOMPARE(localMidnight(), midnight); // the same local time as before
    }
};

TESOKA_TEST(SystemClockTest);
#include "SystemClockTest.moc"
