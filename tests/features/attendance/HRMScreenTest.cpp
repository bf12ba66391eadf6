/*
 * Qt tests that drive the attendance screen against a signed-in backend that serves the attendance
 * routes, with the clock pinned by the store. Each test builds an AttendanceFixture, opens the
 * screen in its own window, waits for the first load, and then inspects widgets by object name and
 * by the dynamic properties "available", "done", "time" and "label". Backend requests are counted
 * by method and path. Scripted replies (scriptAlways, scriptOnce, held) replace the route answers
 * to test reading rules, refusals, races and teardown. The fixture's destructor closes the window
 * before it releases held requests, so late replies arrive after the screen is gone.
 */
#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/theme/AppTheme.h"
#include "core/utils/AppDurations.h"
#include "core/widgets/PullToRefresh.h"
#include "core/widgets/SnackBar.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/more/screens/HRMScreen.h"
#include "support/AttendanceRoutes.h"
#include "support/Await.h"
#include "support/ScopedStore.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// No time spec is given, so this is local time; the clock, day label and "10:15 AM" expectations
// all follow from it in any zone.
const QDateTime tenJune(QDate(2025, 6, 10), QTime(10, 15));

// A signed-in admin ("Ada Obi") over the attendance routes, the clock at
// 10 June 2025 10:15 local time, and the screen in a window when opened.
struct AttendanceFixture
{
    // Members are built in declaration order, so the store holds this clock before the backend
    // exists. The body then prepares the shop database and offline queue, installs routes, renames
    // the user and saves them, and only then reads the auth provider. It aborts the whole run if
    // no user appears, because every test assumes a signed-in header.
    explicit AttendanceFixture(const QDateTime &now = tenJune,
                               const Json &names = Json{{"first_name", "Ada"}, {"last_name", "Obi"}})
        : store(now)
    {
        DatabaseHelper::instance().initializeForShop(fx.shopId());
        OfflineQueueService::instance().initialize();
        // The returned book is kept so tests can seed today's record (setToday) or per-day
        // statuses (setStatus) behind the routes.
        book = &installAttendanceRoutes(fx.backend);
        fx.backend.auth().updateUser(userId(), names);
        // Awaited before authProvider is read below, so the stored user already carries the names
        // passed in.
        testing::await(fx.secureStorage().saveUserData(UserModel::fromJson(*fx.backend.auth().userById(userId()))));
        auth = &fx.container.read(authProvider);
        if (!QTest::qWaitFor([this] { return auth->state().user().has_value(); }))
            qFatal("the session did not start");
    }
    // The window goes first, which deletes the screen parented to it. Held replies are released
    // only after that, so none reaches a live screen.
    ~AttendanceFixture()
    {
        window.reset();
        fx.backend.releaseHeldRequests();
    }

    QString userId() const { return json::stringOr(fx.session["user"], "id"); }

    // The screen is parented to a fresh window; calling open again replaces the window and so
    // deletes the earlier screen.
    HRMScreen *open()
    {
        window = std::make_unique<QWidget>();
        screen = new HRMScreen(fx.container, window.get());
        screen->resize(1280, 900);
        window->resize(1280, 900);
        window->show();
        return screen;
    }
    // Polls with QTest's default five-second timeout. Failing stops the run rather than the single
    // test.
    void waitLoaded() const
    {
        if (!QTest::qWaitFor([this] { return !screen->isLoading(); }))
            qFatal("the attendance did not load");
    }

    // Lookups are by object name and assume the named child exists; available, done, time and
    // labelText dereference the result directly.
    QWidget *button(const char *name) const { return screen->findChild<QWidget *>(QLatin1String(name)); }
    bool available(const char *name) const { return button(name)->property("available").toBool(); }
    bool done(const char *name) const { return button(name)->property("done").toBool(); }
    QString time(const char *name) const { return button(name)->property("time").toString(); }
    QString labelText(const char *name) const { return screen->findChild<QLabel *>(QLatin1String(name))->text(); }
    void press(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }

    // Returns an empty string when there is no window or no snack bar showing, so QTRY_COMPARE can
    // poll until one appears.
    QString snackText() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->text() : QString();
    }
    // An invalid QColor stands for "no snack bar".
    QColor snackColor() const
    {
        SnackBar *bar = window ? SnackBar::current(window.get()) : nullptr;
        return bar ? bar->background() : QColor();
    }
    // Gives one string per recorded GET on the path, in request order, with the pairs joined as
    // key=value&... in the order request.query yields them, for example "year=2025&month=6".
    QStringList queries(const QString &path) const
    {
        QStringList all;
        for (const auto &request : fx.backend.requests("GET", path)) {
            QStringList items;
            for (const auto &[key, value] : request.query)
                items << key + QLatin1Char('=') + value;
            all << items.join(QLatin1Char('&'));
        }
        return all;
    }
    // Each full load fetches today once, so this count doubles as the number of loads.
    int loads() const { return fx.backend.requestCount("GET", "/attendance/my-today/"); }

    // Declared first, so it is built before and destroyed after every other member.
    ScopedDurations durations;
    ScopedStore store;
    SignedInBackend fx;
    AttendanceBook *book = nullptr;
    AuthNotifier *auth = nullptr;
    std::unique_ptr<QWidget> window;
    HRMScreen *screen = nullptr;
};

// "2025-06-10T07:05:00Z" for 07:05 UTC of the fixture's day.
QByteArray utc(int hour, int minute)
{
    // Uses the same date as the fixture's clock; only the time of day varies.
    return QDateTime(QDate(2025, 6, 10), QTime(hour, minute), Qt::UTC).toString(Qt::ISODate).toUtf8();
}

// Converts the UTC time to the machine's zone before formatting, so expectations built from utc()
// inputs match in any zone. With UTC as the local zone, (7, 5) gives "7:05 AM".
QString local(int hour, int minute)
{
    const QDateTime time = QDateTime(QDate(2025, 6, 10), QTime(hour, minute), Qt::UTC).toLocalTime();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(time.time(), "h:mm AP");
}

// Matches all descendants with this object name, at any depth.
QList<QWidget *> cells(HRMScreen *screen, const char *name)
{
    return screen->findChildren<QWidget *>(QLatin1String(name));
}

// Returns the first cell whose "day" property matches, or nullptr.
QWidget *dayCell(HRMScreen *screen, int day)
{
    for (QWidget *cell : cells(screen, "dayCell")) {
        if (cell->property("day").toInt() == day)
            return cell;
    }
    return nullptr;
}

} // namespace

class HRMScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One load asks for today once and for stats and calendar of the clock's month. The header
    // comes from the session user and the date labels come from the fixture's clock.
    void openingLoadsTodayTheMonthAndTheCalendar()
    {
        AttendanceFixture f;
        f.open();
        f.waitLoaded();
        QCOMPARE(f.loads(), 1);
        QCOMPARE(f.queries("/attendance/stats/"), QStringList{"year=2025&month=6"});
        QCOMPARE(f.queries("/attendance/calendar/"), QStringList{"year=2025&month=6"});
        QCOMPARE(f.labelText("userName"), QString("Ada Obi"));
        QCOMPARE(f.labelText("userRole"), QString("ADMIN"));
        QCOMPARE(f.labelText("avatar"), QString("AD"));
        QCOMPARE(f.screen->clockText(), QString("10:15 AM"));
        QCOMPARE(f.labelText("today"), QString("Tuesday, 10 June 2025"));
        QCOMPARE(f.labelText("monthLabel"), QString("June 2025"));
    }

    // "available" and "done" each pack three flags in button order check-in, break, check-out.
    // "011" therefore means check-in is closed while break and check-out can be pressed. After a
    // finished break the break slot is done and no longer available, and its time shows start -
    // end.
    void theDaysStateFollowsTheRecord_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("available"); // of checkIn, break, checkOut: "1" or "0"
        QTest::addColumn<QString>("done");
        QTest::addColumn<QString>("breakLabel");
        QTest::addColumn<QString>("breakTime");
        const QString in = local(7, 5);
        const QString start = local(10, 0);
        const QString end = local(10, 30);
        QTest::newRow("not checked in") << QByteArray("{}") << "Not checked in" << "100" << "000" << "Start Break"
                                        << "--:--";
        QTest::newRow("working") << QByteArray(R"({"check_in": ")" + utc(7, 5) + R"("})")
                                 << QString::fromUtf8("Working \u2014 checked in at ") + in << "011" << "100"
                                 << "Start Break" << "--:--";
        QTest::newRow("on break") << QByteArray(R"({"check_in": ")" + utc(7, 5) + R"(", "break_start": ")"
                                                + utc(10, 0) + R"(", "break_end": null})")
                                  << "On break since " + start << "011" << "100" << "End Break" << start;
        QTest::newRow("after the break") << QByteArray(R"({"check_in": ")" + utc(7, 5) + R"(", "break_start": ")"
                                                       + utc(10, 0) + R"(", "break_end": ")" + utc(10, 30) + R"("})")
                                         << QString::fromUtf8("Working \u2014 checked in at ") + in << "001" << "110"
                                         << "Start Break" << start + " - " + end;
        QTest::newRow("checked out") << QByteArray(R"({"check_in": ")" + utc(7, 5) + R"(", "check_out": ")"
                                                   + utc(15, 0) + R"("})")
                                     << "Checked out at " + local(15, 0) << "000" << "101" << "Start Break" << "--:--";
    }
    // scriptAlways replaces every today reply with the row's raw record, so reloads cannot drift
    // from it.
    void theDaysStateFollowsTheRecord()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, chip);
        QFETCH(QString, available);
        QFETCH(QString, done);
        QFETCH(QString, breakLabel);
        QFETCH(QString, breakTime);
        AttendanceFixture f;
        f.fx.backend.scriptAlways("GET", "/attendance/my-today/", BackendReply::raw(200, record));
        f.open();
        f.waitLoaded();
        QCOMPARE(f.screen->statusText(), chip);
        const char *buttons[] = {"checkInButton", "breakButton", "checkOutButton"};
        QString gotAvailable, gotDone;
        for (const char *name : buttons) {
            gotAvailable += f.available(name) ? "1" : "0";
            gotDone += f.done(name) ? "1" : "0";
        }
        QCOMPARE(gotAvailable, available);
        QCOMPARE(gotDone, done);
        QCOMPARE(f.button("breakButton")->property("label").toString(), breakLabel);
        QCOMPARE(f.time("breakButton"), breakTime);
        // Only an available button sends anything.
        const int posts = f.fx.backend.requests().size();
        // A pressed unavailable break button must leave the total request count unchanged,
        // whatever the route.
        if (!f.available("breakButton")) {
            f.press("breakButton");
            QCoreApplication::processEvents();
            QCOMPARE(f.fx.backend.requests().size(), posts);
        }
    }

    // The default route accepts each step. A successful check-in reloads all three sources, which
    // takes loads, stats and calendar each to 2. The times shown come from the fixture clock, and
    // the route marks day 10 as late.
    void aDayTakenStepByStep()
    {
        AttendanceFixture f;
        f.open();
        f.waitLoaded();
        f.press("checkInButton");
        QTRY_COMPARE(f.snackText(), QString("Checked in successfully"));
        QCOMPARE(f.snackColor(), QColor(AppTheme::successColor));
        QTRY_COMPARE(f.loads(), 2);
        QTRY_VERIFY(!f.screen->isLoading());
        QCOMPARE(f.fx.backend.requestCount("GET", "/attendance/stats/"), 2);
        QCOMPARE(f.fx.backend.requestCount("GET", "/attendance/calendar/"), 2);
        QCOMPARE(f.time("checkInButton"), QString("10:15 AM"));
        QCOMPARE(f.labelText("checkedInLine"), QString("Checked in at 10:15 AM"));
        QCOMPARE(dayCell(f.screen, 10)->property("status").toString(), QString("late"));
        QVERIFY(f.fx.backend.lastRequest("POST", "/attendance/check-in/")->body.isEmpty());

        f.press("breakButton");
        QTRY_COMPARE(f.snackText(), QString("Break started"));
        QTRY_COMPARE(f.button("breakButton")->property("label").toString(), QString("End Break"));
        f.press("breakButton");
        QTRY_COMPARE(f.snackText(), QString("Break ended"));
        QTRY_VERIFY(f.done("breakButton"));
        f.press("checkOutButton");
        QTRY_COMPARE(f.snackText(), QString("Checked out successfully"));
        QTRY_VERIFY(f.done("checkOutButton"));
        QCOMPARE(f.screen->statusText(), QString("Checked out at 10:15 AM"));
    }

    // The book is changed after the first load, so the screen still offers check-in. The refusal
    // must show the server's detail in the error colour and trigger no reload, leaving loads at 1.
    void aRefusedStepShowsTheDetailAndReloadsNothing()
    {
        AttendanceFixture f;
        f.open();
        f.waitLoaded();
        // Another device checked in meanwhile: the double refuses a second one.
        f.book->setToday(f.userId(), Json{{"check_in", utc(7, 0).toStdString()}});
        f.press("checkInButton");
        QTRY_COMPARE(f.snackText(), QString("You have already checked in today."));
        QCOMPARE(f.snackColor(), QColor(AppTheme::errorColor));
        QCOMPARE(f.loads(), 1);
    }

    // With the backend refusing connections, the failed check-in must not be queued offline, and
    // the button stays available for a retry.
    void withoutNetworkNothingIsKept()
    {
        AttendanceFixture f;
        f.open();
        f.waitLoaded();
        f.fx.backend.refuse();
        f.press("checkInButton");
        QTRY_COMPARE(f.snackText(), QString("No internet connection. Please check your network."));
        QVERIFY(OfflineQueueService::instance().getPendingRequests().empty());
        QVERIFY(f.available("checkInButton"));
        QCOMPARE(f.loads(), 1);
    }

    // The F5 key only reaches the window once it is active. Both F5 and the awaited
    // pull-to-refresh reload today, stats and calendar, taking each count to 3.
    void refreshReloadsAllThree()
    {
        AttendanceFixture f;
        f.open();
        f.waitLoaded();
        QApplication::setActiveWindow(f.window.get());
        QTest::keyClick(f.window.get(), Qt::Key_F5);
        QTRY_COMPARE(f.loads(), 2);
        QTRY_VERIFY(!f.screen->isLoading());
        testing::await(f.screen->pullToRefresh()->refresh());
        QCOMPARE(f.loads(), 3);
        QCOMPARE(f.fx.backend.requestCount("GET", "/attendance/stats/"), 3);
        QCOMPARE(f.fx.backend.requestCount("GET", "/attendance/calendar/"), 3);
        QVERIFY(!f.screen->isLoading());
    }

    // The number of blank cells before day 1 in a Monday-first grid equals Qt's dayOfWeek() minus
    // one. 1 June 2025 is a Sunday (7), which gives 6.
    void leadingCellsStartTheWeekOnMonday_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("leading");
        QTest::newRow("a Monday") << QDate(2025, 9, 1) << 0;
        QTest::newRow("a Sunday") << QDate(2025, 6, 1) << 6;
        QTest::newRow("a Wednesday") << QDate(2025, 1, 1) << 2;
    }
    void leadingCellsStartTheWeekOnMonday()
    {
        QFETCH(QDate, first);
        QFETCH(int, leading);
        QCOMPARE(HRMScreen::leadingCells(first), leading);
    }

    // 1 January 2025 is a Wednesday, so the grid has 2 empty cells and 31 day cells. Statuses are
    // seeded both as bare strings and as objects with a "status" key. Per the expected map, the
    // object with a null status on day 2 shows as present.
    void theCalendarShowsTheViewedMonth()
    {
        AttendanceFixture f(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
        const QString id = f.userId();
        f.book->setStatus(id, QDate(2025, 1, 2), Json{{"status", nullptr}});
        f.book->setStatus(id, QDate(2025, 1, 3), Json("leave"));
        f.book->setStatus(id, QDate(2025, 1, 6), Json("remote"));
        f.book->setStatus(id, QDate(2025, 1, 7), Json{{"status", "half_day"}});
        f.book->setStatus(id, QDate(2024, 12, 2), Json("absent"));
        f.open();
        f.waitLoaded();
        QCOMPARE(cells(f.screen, "emptyCell").size(), 2);
        QCOMPARE(cells(f.screen, "dayCell").size(), 31);
        QCOMPARE(f.screen->dayStatuses(), (QMap<int, QString>{{2, "present"}, {3, "leave"}, {6, "remote"}, {7, "half_day"}}));
        // The expected colours are compared as given, per status name.
        QCOMPARE(HRMScreen::statusColor("present"), QColor(0xFF34C759));
        QCOMPARE(HRMScreen::statusColor("leave"), QColor(0xFF007AFF));
        QCOMPARE(HRMScreen::statusColor("remote"), QColor(0xFFEEEEEE));
        QCOMPARE(HRMScreen::statusColor("half_day"), QColor(255, 193, 7));
        QVERIFY(dayCell(f.screen, 15)->property("today").toBool());
        const HRMScreen::Counts counts = f.screen->counts();

        // Stepping back a month refetches only the calendar. Stats stay at one request, the counts
        // are unchanged, and no cell is marked today because the clock's day is not in December.
        f.screen->findChild<QToolButton *>("previousMonth")->click();
        QCOMPARE(f.labelText("monthLabel"), QString("December 2024"));
        QTRY_COMPARE(f.screen->dayStatuses(), (QMap<int, QString>{{2, "absent"}}));
        QCOMPARE(f.queries("/attendance/calendar/").last(), QString("year=2024&month=12"));
        QCOMPARE(f.fx.backend.requestCount("GET", "/attendance/stats/"), 1);
        QCOMPARE(f.screen->counts(), counts);
        for (QWidget *cell : cells(f.screen, "dayCell"))
            QVERIFY(!cell->property("today").toBool());
    }

    // July's calendar reply is held while the second click moves on to August. August's answer
    // must win even though July's reply is released later.
    void twoQuickMonthStepsEndOnTheSecond()
    {
        AttendanceFixture f;
        f.book->setStatus(f.userId(), QDate(2025, 7, 1), Json("late"));
        f.book->setStatus(f.userId(), QDate(2025, 8, 4), Json("absent"));
        f.open();
        f.waitLoaded();
        f.fx.backend.scriptOnce("GET", "/attendance/calendar/", BackendReply::route().held());
        auto *next = f.screen->findChild<QToolButton *>("nextMonth");
        next->click();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        next->click();
        // August's reply arrives first, while July's is still held.
        QTRY_COMPARE(f.screen->dayStatuses(), (QMap<int, QString>{{4, "absent"}}));
        f.fx.backend.releaseHeldRequests();
        // A round trip sent after the release ends after July's reply was read.
        const QString after = QStringLiteral("/attendance/my-today/");
        testing::await(f.fx.client().get(after));
        QCOMPARE(f.labelText("monthLabel"), QString("August 2025"));
        QCOMPARE(f.screen->dayStatuses(), (QMap<int, QString>{{4, "absent"}}));
    }

    // "counts" lists present, absent, late and early leaves. The rows show that reading stops at
    // the first non-integer count, leaving that key and later ones at 0. A failed or non-object
    // stats reply leaves every count at 0. A days value that is not an object yields no day
    // statuses.
    void readingRules_data()
    {
        QTest::addColumn<QByteArray>("stats");
        QTest::addColumn<QByteArray>("calendar");
        QTest::addColumn<QString>("counts"); // present,absent,late,early
        QTest::addColumn<int>("days");
        QTest::newRow("all read") << QByteArray(R"({"present": 5, "absent": 1, "late": 2, "early_leaves": 3})")
                                  << QByteArray(R"({"days": {"1": "present"}})") << "5,1,2,3" << 1;
        QTest::newRow("a real count stops there")
            << QByteArray(R"({"present": 5, "absent": 1.5, "late": 2})") << QByteArray(R"({"days": null})")
            << "5,0,0,0" << 0;
        QTest::newRow("missing counts are 0") << QByteArray(R"({"late": 4})") << QByteArray("{}") << "0,0,4,0" << 0;
        QTest::newRow("a failed reply keeps the counts")
            << QByteArray("<html>") << QByteArray(R"({"days": {"x": "present"}})") << "0,0,0,0" << 0;
        QTest::newRow("a reply that is no object keeps the counts")
            << QByteArray("[5]") << QByteArray("{}") << "0,0,0,0" << 0;
        QTest::newRow("days not an object") << QByteArray("{}") << QByteArray(R"({"days": [1]})") << "0,0,0,0" << 0;
    }
    void readingRules()
    {
        QFETCH(QByteArray, stats);
        QFETCH(QByteArray, calendar);
        QFETCH(QString, counts);
        QFETCH(int, days);
        AttendanceFixture f;
        f.fx.backend.scriptAlways("GET", "/attendance/stats/",
                                  stats.startsWith('<') ? BackendReply::html(500, stats) : BackendReply::raw(200, stats));
        f.fx.backend.scriptAlways("GET", "/attendance/calendar/", BackendReply::raw(200, calendar));
        f.open();
        f.waitLoaded();
        const HRMScreen::Counts c = f.screen->counts();
        QCOMPARE(QString("%1,%2,%3,%4").arg(c.present).arg(c.absent).arg(c.late).arg(c.earlyLeave), counts);
        QCOMPARE(f.screen->dayStatuses().size(), days);
    }

    // A check-in time without a zone is read as local, so 08:30 shows as "8:30 AM" in any zone. An
    // unreadable one shows "--:--".
    void timesReadAsLocalOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("checkIn");
        QTest::addColumn<QString>("shown");
        QTest::newRow("without a zone is local") << QByteArray("2025-06-10T08:30:00") << "8:30 AM";
        QTest::newRow("garbage") << QByteArray("garbage") << "--:--";
    }
    void timesReadAsLocalOrNotAtAll()
    {
        QFETCH(QByteArray, checkIn);
        QFETCH(QString, shown);
        AttendanceFixture f;
        f.fx.backend.scriptAlways("GET", "/attendance/my-today/",
                                  BackendReply::raw(200, R"({"check_in": ")" + checkIn + R"("})"));
        f.open();
        f.waitLoaded();
        QCOMPARE(f.time("checkInButton"), shown);
        // Even an unreadable time counts as checked in: check-in is done and check-out becomes
        // available.
        QVERIFY(f.done("checkInButton"));
        QVERIFY(!f.available("checkInButton"));
        QVERIFY(f.available("checkOutButton"));
    }

    // A one-letter first name with a null last name gives the avatar "?". After logout the header
    // falls back to "Employee" with avatar "EM" and hides the role label.
    void theHeaderReadsTheSession()
    {
        AttendanceFixture f(tenJune, Json{{"first_name", "Q"}, {"last_name", nullptr}});
        f.open();
        QCOMPARE(f.labelText("avatar"), QString("?"));
        QCOMPARE(f.labelText("userName"), QString("Q"));
        testing::await(f.auth->logout());
        QTRY_COMPARE(f.labelText("userName"), QString("Employee"));
        QCOMPARE(f.labelText("avatar"), QString("EM"));
        QVERIFY(f.screen->findChild<QLabel *>("userRole")->isHidden());
    }

    void theClockTicksAndStopsWithTheScreen()
    {
        AttendanceFixture f;
        // Shortened before open so the timer the screen creates ticks every 20 ms, letting the
        // clock change show up quickly.
        AppDurations::current().attendanceClockTick = std::chrono::milliseconds(20);
        f.open();
        f.waitLoaded();
        QCOMPARE(f.screen->clockText(), QString("10:15 AM"));
        QPointer<QTimer> timer = f.screen->clockTimer();
        QVERIFY(timer->isActive());
        // The screen's clock follows the store's clock, so moving it to 13:02 shows "1:02 PM" on a
        // later tick.
        f.store.clock().set(QDateTime(QDate(2025, 6, 10), QTime(13, 2)));
        QTRY_COMPARE(f.screen->clockText(), QString("1:02 PM"));
        f.fx.backend.scriptOnce("GET", "/attendance/my-today/",
                                BackendReply::raw(200, R"({"check_in": ")" + utc(7, 0) + R"("})").held());
        f.screen->loadAll();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // A load is still held when the window is destroyed. The QPointer turning null shows the
        // clock timer died with the screen. The held reply is then released with no screen left to
        // receive it.
        f.window.reset();
        QVERIFY(!timer);
        f.fx.backend.releaseHeldRequests();
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 0);
    }
};

TESOKA_TEST(HRMScreenTest);
#include "HRMScreenTest.moc"
