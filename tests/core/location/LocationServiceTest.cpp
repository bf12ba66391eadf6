/*
 * Drives LocationService against a FakeLocationPlatform, a QSettings file in a temporary
 * directory, and a ManualClock installed as the global Clock. Each test checks which position a
 * lookup returns, which permission and position requests reach the fake and with what accuracy and
 * time limit, and what ends up under shop_latitude, shop_longitude and location_updated_at. init
 * builds fresh fakes before every test function and data row, and cleanup uninstalls the clock and
 * drops the settings before the directory holding their file. Lookups are awaited through
 * testing::await, and a background refresh is finished later by answering or failing the fake's
 * pending request.
 */
#include "core/services/LocationService.h"
#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "support/Await.h"
#include "support/FakeLocationPlatform.h"
#include "support/TestRunner.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// Registering LocationPermission with the meta-type system is what lets it serve as a QTest data
// column type and be read back with QFETCH.
Q_DECLARE_METATYPE(LocationPermission)

namespace {

// Two clearly different positions let a test tell a last-known position from the one a later
// background refresh stores, by comparing latitudes.
const GeoPosition kampala{0.3136, 32.5811};
const GeoPosition entebbe{0.0512, 32.4637};

} // namespace

class LocationServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so each row starts with an empty
    // settings file, a fake with nothing queued, and the clock at one fixed instant, which keeps
    // the stored timestamps predictable.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        m_preferences = std::make_shared<QSettings>(m_dir->filePath(QStringLiteral("prefs.ini")), QSettings::IniFormat);
        m_platform = std::make_shared<FakeLocationPlatform>();
        // The 250 ms part of the start time shows up in the stored timestamp, so the tests also
        // confirm that milliseconds are written.
        m_clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9, 250)));
        Clock::setInstance(m_clock);
    }

    void cleanup()
    {
        // Uninstalls the manual clock so it does not outlive this test's fixture.
        Clock::setInstance(nullptr);
        // The order matters: QSettings may write its file when destroyed, and the directory and
        // that file are removed when m_dir goes.
        m_preferences.reset();
        m_dir.reset();
    }

    // Columns: the service switch, the permission status at the start, what a permission request
    // answers, whether one request is expected, and whether a position is expected. Example: in
    // "denied, then granted in the same call" the status is denied and the request answers
    // whileInUse, so there is one prompt and a position. The always and unableToDetermine rows
    // expect a position with no prompt, even though their answer would be denied.
    void permissionDecidesWhetherAPositionIsSought_data()
    {
        QTest::addColumn<bool>("serviceEnabled");
        QTest::addColumn<LocationPermission>("permission");
        QTest::addColumn<LocationPermission>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("given");
        const auto granted = LocationPermission::whileInUse;
        const auto denied = LocationPermission::denied;
        const auto never = LocationPermission::deniedForever;
        // With the service off there is neither a prompt nor a permission check, as the test's
        // assertion on permissionChecks shows.
        QTest::newRow("service off: nobody is asked") << false << denied << granted << false << false;
        QTest::newRow("denied, then granted in the same call") << true << denied << granted << true << true;
        QTest::newRow("denied, and denied again") << true << denied << denied << true << false;
        QTest::newRow("denied, then denied forever") << true << denied << never << true << false;
        QTest::newRow("denied forever: not asked") << true << never << granted << false << false;
        QTest::newRow("always") << true << LocationPermission::always << denied << false << true;
        QTest::newRow("undetermined desktop") << true << LocationPermission::unableToDetermine << denied << false
                                              << true;
    }

    void permissionDecidesWhetherAPositionIsSought()
    {
        QFETCH(bool, serviceEnabled);
        QFETCH(LocationPermission, permission);
        QFETCH(LocationPermission, answer);
        QFETCH(bool, asked);
        QFETCH(bool, given);
        m_platform->serviceEnabled = serviceEnabled;
        m_platform->permission = permission;
        m_platform->requestAnswer = answer;
        // A position is queued on every row, so a missing result can only come from the permission
        // decision.
        m_platform->queuePosition(kampala);
        // ignoreMessage silences the expected debug line, and the test fails if that line is never
        // emitted.
        if (!given)
            QTest::ignoreMessage(QtDebugMsg, "LocationService: No permission");

        // service() builds a new LocationService on each call, so the later checkPermissions runs
        // on another instance that shares the same fake and settings.
        const auto position = testing::await(service().getCurrentPosition());

        QCOMPARE(position.has_value(), given);
        QCOMPARE(m_platform->permissionRequests, asked ? 1 : 0);
        QCOMPARE(m_platform->requests.size(), given ? 1 : 0);
        if (!serviceEnabled)
            QCOMPARE(m_platform->permissionChecks, 0);
        // The position is stored exactly when one was given, and the closing checkPermissions call
        // must agree with that outcome.
        QCOMPARE(m_preferences->contains(QStringLiteral("shop_latitude")), given);
        QCOMPARE(testing::await(service().checkPermissions()), given);
    }

    // With no last-known position, one fresh request is made at low accuracy with a 5000 ms limit,
    // and its result is returned and stored along with the clock's current time.
    void aFreshFixIsLowAccuracyWithinFiveSecondsAndIsStored()
    {
        m_platform->queuePosition(kampala);

        const auto position = testing::await(service().getCurrentPosition());

        QCOMPARE(position, std::optional(kampala));
        QCOMPARE(m_platform->requests.size(), 1);
        QCOMPARE(m_platform->requests[0].accuracy, LocationAccuracy::low);
        QCOMPARE(m_platform->requests[0].timeLimit, std::chrono::milliseconds(5000));
        QCOMPARE(m_preferences->value(QStringLiteral("shop_latitude")).toDouble(), 0.3136);
        QCOMPARE(m_preferences->value(QStringLiteral("shop_longitude")).toDouble(), 32.5811);
        // The timestamp is written in ISO form with milliseconds and no zone suffix, and it equals
        // the manual clock's start exactly.
        QCOMPARE(m_preferences->value(QStringLiteral("location_updated_at")).toString(),
                 QStringLiteral("2026-03-05T14:07:09.250"));
    }

    // A last-known position is returned and stored at once, while a medium-accuracy refresh with a
    // 10000 ms limit stays pending on the fake.
    void aKnownPositionIsGivenAtOnceAndRefreshedInTheBackground()
    {
        m_platform->lastKnown = kampala;

        const auto position = testing::await(service().getCurrentPosition());

        QCOMPARE(position, std::optional(kampala));
        QCOMPARE(m_preferences->value(QStringLiteral("shop_latitude")).toDouble(), kampala.latitude);
        QCOMPARE(m_platform->pendingCount(), 1); // the refresh still waits for its fix
        QCOMPARE(m_platform->requests[0].accuracy, LocationAccuracy::medium);
        QCOMPARE(m_platform->requests[0].timeLimit, std::chrono::milliseconds(10000));

        // The clock moves 3 s before the answer comes, so the refresh must stamp its own time:
        // 09.250 plus 3 s gives 12.250.
        m_clock->advance(std::chrono::seconds(3));
        m_platform->answerPending(entebbe);
        // The refresh may write only after events are processed, so QTRY_COMPARE keeps the event
        // loop running until the value changes.
        QTRY_COMPARE(m_preferences->value(QStringLiteral("shop_latitude")).toDouble(), entebbe.latitude);
        QCOMPARE(m_preferences->value(QStringLiteral("shop_longitude")).toDouble(), entebbe.longitude);
        QCOMPARE(m_preferences->value(QStringLiteral("location_updated_at")).toString(),
                 QStringLiteral("2026-03-05T14:07:12.250"));
    }

    void aFailedRefreshKeepsTheKnownPosition()
    {
        m_platform->lastKnown = kampala;

        QCOMPARE(testing::await(service().getCurrentPosition()), std::optional(kampala));
        // Failing the pending refresh removes it, and the stored kampala values must stay as they
        // were.
        m_platform->failPending(QStringLiteral("Location source failed"));

        QCOMPARE(m_platform->pendingCount(), 0);
        QCOMPARE(m_preferences->value(QStringLiteral("shop_latitude")).toDouble(), kampala.latitude);
        QCOMPARE(m_preferences->value(QStringLiteral("shop_longitude")).toDouble(), kampala.longitude);
    }

    // An empty failure queues nothing, so the request runs out of time; "lastKnown" makes the
    // last-known lookup throw; any other text is queued as the failure of the fresh request. The
    // line column holds the debug message each case must log.
    void failuresGiveNothingAndLeaveTheEntries_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("line");
        QTest::newRow("no fix within the limit")
            << QString() << "LocationService: Error getting position: Exception: Location request timed out";
        QTest::newRow("fresh fix fails") << "Location access denied"
                                         << "LocationService: Error getting position: Exception: Location access denied";
        QTest::newRow("last known position fails")
            << "lastKnown" << "LocationService: Error getting position: Exception: Platform unavailable";
    }

    // Latitude and timestamp are seeded but longitude is not, so a failed lookup must leave all
    // three exactly as they were, with nothing partly written or cleared.
    void failuresGiveNothingAndLeaveTheEntries()
    {
        QFETCH(QString, failure);
        QFETCH(QString, line);
        ScopedDurations durations;
        // The time limit drops to 30 ms so that the row with nothing queued times out quickly.
        AppDurations::current().locationFixTimeout = std::chrono::milliseconds(30);
        m_preferences->setValue(QStringLiteral("shop_latitude"), 1.5);
        m_preferences->setValue(QStringLiteral("location_updated_at"), QStringLiteral("2026-01-01T08:00:00.000"));
        if (failure == QLatin1String("lastKnown"))
            m_platform->lastKnownFailure = QStringLiteral("Platform unavailable");
        else if (!failure.isEmpty())
            m_platform->queueFailure(failure);
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));

        QCOMPARE(testing::await(service().getCurrentPosition()), std::nullopt);

        QCOMPARE(m_preferences->value(QStringLiteral("shop_latitude")).toDouble(), 1.5);
        QVERIFY(!m_preferences->contains(QStringLiteral("shop_longitude")));
        QCOMPARE(m_preferences->value(QStringLiteral("location_updated_at")).toString(),
                 QStringLiteral("2026-01-01T08:00:00.000"));
    }

    // A caller may drop the service while its lookup still runs.
    void aLookupOutlivesItsService()
    {
        std::optional<GeoPosition> given;
        bool done = false;
        auto lookup = [&]() -> QCoro::Task<> {
            // The service lives on the heap so it can be destroyed before its task is awaited.
            auto owned = std::make_unique<LocationService>(m_platform, m_preferences);
            auto task = owned->getCurrentPosition();
            // Destroys the service while its lookup is still waiting on the platform, yet the task
            // must still finish with the position.
            owned.reset();
            given = co_await std::move(task);
            done = true;
        };
        // The pendingCount check right after this call shows the request is already issued when
        // lookup() returns. running must stay alive until done, because it holds the coroutine.
        auto running = lookup();
        QCOMPARE(m_platform->pendingCount(), 1);
        m_platform->answerPending(kampala);
        QTRY_VERIFY(done);
        QCOMPARE(given, std::optional(kampala));
    }

private:
    // Returns a new service by value over the shared fake and settings.
    LocationService service() { return LocationService(m_platform, m_preferences); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::shared_ptr<QSettings> m_preferences;
    std::shared_ptr<FakeLocationPlatform> m_platform;
    std::shared_ptr<ManualClock> m_clock;
};

TESOKA_TEST(LocationServiceTest);
#include "LocationServiceTest.moc"
