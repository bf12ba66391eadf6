/*
 * Tests NotificationService against a QSettings ini file in a temporary directory, with a
 * ManualClock installed as the global Clock so that creation times and ids are predictable. Each
 * test builds services on the same shared settings object, so a second service sees what the first
 * one wrote, the way a restart would. Assertions look at the service's in-memory list and also
 * read the raw "app_notifications" value, to check what was persisted and when a save happened.
 * The tests cover the 100-entry cap, sale text and fields, lenient and strict loading of stored
 * JSON, saves caused by read changes, id collisions within one millisecond, relative-time text,
 * the notifier that mirrors the service, and NotificationState::copyWith.
 */
#include "core/services/NotificationService.h"
#include "core/utils/Clock.h"
#include "features/notifications/providers/NotificationNotifier.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The clock starts here and stays here unless a test advances it, so a sale recorded without
// advancing gets the id QString::number(start.toMSecsSinceEpoch()).
const QDateTime start(QDate(2026, 3, 5), QTime(10, 0), Qt::LocalTime);

// Builds a sale notification whose title and message are derived from the id, so each entry stays
// distinct; isRead defaults to unread.
AppNotification note(const QString &id, const QDateTime &createdAt, bool isRead = false)
{
    AppNotification notification;
    notification.id = id;
    notification.type = NotificationType::sale;
    notification.title = QStringLiteral("Title ") + id;
    notification.message = QStringLiteral("Message ") + id;
    notification.createdAt = createdAt;
    notification.isRead = isRead;
    return notification;
}

// Keeps the list's own order, so comparisons also check the sorting.
QStringList idsOf(const QList<AppNotification> &notifications)
{
    QStringList ids;
    for (const auto &notification : notifications)
        ids << notification.id;
    return ids;
}

} // namespace

class NotificationServiceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared with Clock::setInstance, so advancing it moves Clock::now() for the service as well.
    std::shared_ptr<ManualClock> m_clock;
    std::shared_ptr<QSettings> m_settings;

    // Each call builds a new service on the same settings object, which is how the tests model a
    // restart or a second user of the stored list.
    std::unique_ptr<NotificationService> makeService() { return std::make_unique<NotificationService>(m_settings); }

    QString storedText() const { return m_settings->value(QStringLiteral("app_notifications")).toString(); }
    Json stored() const { return Json::parse(storedText().toStdString()); }
    // Overwrites the stored key with any text, which lets tests plant unreadable data or a
    // sentinel that shows whether a later save happened.
    void store(const QByteArray &text) { m_settings->setValue(QStringLiteral("app_notifications"), QString::fromUtf8(text)); }

    // Expects the stored value to be a JSON array of objects that each have a string "id".
    QStringList storedIds() const
    {
        QStringList ids;
        for (const Json &element : stored())
            ids << QString::fromStdString(element["id"].get<std::string>());
        return ids;
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_shared<ManualClock>(start);
        Clock::setInstance(m_clock);
        // The file is named after the test function, so every row of a data-driven test opens the
        // same file; the clear() below keeps one row from seeing another row's list.
        m_settings = std::make_shared<QSettings>(m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction())),
                                                 QSettings::IniFormat);
        m_settings->clear();
    }

    // Unsets the global clock so code that runs after these tests does not keep the manual one.
    void cleanup() { Clock::setInstance(nullptr); }

    void theHundredAndFirstDropsTheOldest()
    {
        auto service = makeService();
        // Runs from 0 to 100 inclusive, which is 101 adds: one more than the cap of 100.
        for (int i = 0; i <= 100; ++i) {
            // Advancing before each add gives every note its own createdAt, one second later than
            // the last.
            m_clock->advance(std::chrono::seconds(1));
            testing::await(service->addNotification(note(QStringLiteral("n%1").arg(i), Clock::now())));
        }
        const QStringList ids = idsOf(service->notifications());
        // The newest entry comes first, so n0 is the one dropped, leaving n100 down to n1.
        QCOMPARE(ids.size(), 100);
        QCOMPARE(ids.first(), QStringLiteral("n100"));
        QCOMPARE(ids.last(), QStringLiteral("n1"));
        QCOMPARE(storedIds(), ids);
    }

    // Amounts are rounded to whole shillings with no thousands separators (15000.4 becomes 15000,
    // 2500.5 becomes 2501), and an empty customer name is shown as "Walk-in Customer".
    void saleMessage_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("walk-in, rounded down") << QString() << 15000.4 << "Sale INV1 for Walk-in Customer - UGX 15000";
        QTest::newRow("named, half rounds up") << "Jane Doe" << 2500.5 << "Sale INV1 for Jane Doe - UGX 2501";
        QTest::newRow("no separators") << "Ann" << 1234567.0 << "Sale INV1 for Ann - UGX 1234567";
    }
    void saleMessage()
    {
        QFETCH(QString, customer);
        QFETCH(double, amount);
        QFETCH(QString, message);
        auto service = makeService();
        testing::await(service->notifySale(QStringLiteral("INV1"), customer, amount));

        const AppNotification sale = service->notifications().first();
        QCOMPARE(sale.message, message);
        QCOMPARE(sale.title, QStringLiteral("New Sale Completed"));
        QCOMPARE(sale.type, NotificationType::sale);
        // The clock was not advanced, so the id is the start time in milliseconds.
        QCOMPARE(sale.id, QString::number(start.toMSecsSinceEpoch()));
        QCOMPARE(sale.actionRoute, std::optional<QString>(QStringLiteral("/sale/history")));
        QVERIFY(!sale.isRead);
        // The metadata keeps the raw amount, not the rounded one, which is why it is compared with
        // the unrounded value from the row.
        QCOMPARE(QString::fromStdString(sale.metadata->dump()),
                 QString::fromStdString(Json{{"invoice_number", "INV1"}, {"amount", amount}}.dump()));
    }

    // A service that was never initialised must still load the stored list before it adds a sale,
    // or the save would overwrite old1 and old2.
    void saleBeforeLoadKeepsTheStoredList()
    {
        auto first = makeService();
        testing::await(first->addNotification(note(QStringLiteral("old1"), start.addDays(-2))));
        testing::await(first->addNotification(note(QStringLiteral("old2"), start.addDays(-1))));

        auto checkout = makeService(); // never initialised, as the checkout uses it
        testing::await(checkout->notifySale(QStringLiteral("INV7"), QStringLiteral("Ann"), 100));
        // The new sale is created at start, which is later than both stored notes, so it sorts
        // first, followed by old2 (one day back) and then old1 (two days back).
        const QStringList expected{QString::number(start.toMSecsSinceEpoch()), "old2", "old1"};
        QCOMPARE(idsOf(checkout->notifications()), expected);
        QCOMPARE(storedIds(), expected);
    }

    void listSurvivesARestart()
    {
        auto service = makeService();
        testing::await(service->notifySale(QStringLiteral("INV1"), QString(), 10));
        m_clock->advance(std::chrono::minutes(1));
        testing::await(service->notifySale(QStringLiteral("INV2"), QString(), 20));
        // INV1 was created at start and its id is that time; INV2, a minute later, sorts first and
        // stays unread.
        testing::await(service->markAsRead(QString::number(start.toMSecsSinceEpoch())));
        // Snapshots the newest entry so the reloaded copy can be checked field by field through
        // its JSON.
        const Json before = service->notifications().first().toJson();
        service.reset();

        auto restarted = makeService();
        // A new service holds nothing until initialize(), which must publish the loaded list
        // exactly once.
        QVERIFY(restarted->notifications().isEmpty());
        QSignalSpy published(restarted.get(), &NotificationService::notificationStream);
        testing::await(restarted->initialize());
        QCOMPARE(published.size(), 1);
        const auto loaded = restarted->notifications();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded.first().toJson().dump(), before.dump());
        QVERIFY(loaded.last().isRead);
        QVERIFY(!loaded.first().isRead);
    }

    void loadingSortsNewestFirstAndReadsUnknownKindsAsSystem()
    {
        // The entries are stored oldest first, with an unknown type "fax" and no priority on "a",
        // so the load has to sort them and fill in defaults.
        store(R"([{"id":"a","type":"fax","title":"T","message":"M","created_at":"2026-03-01T09:00:00.000"},
                  {"id":"b","type":"lowStock","priority":"urgent","title":"T","message":"M","created_at":"2026-03-04T09:00:00.000","is_read":true,"action_route":"/sales","metadata":{"k":1}}])");
        auto service = makeService();
        testing::await(service->initialize());
        const auto loaded = service->notifications();
        QCOMPARE(idsOf(loaded), QStringList({"b", "a"}));
        QCOMPARE(loaded[1].type, NotificationType::system);
        QCOMPARE(loaded[1].priority, NotificationPriority::normal);
        QCOMPARE(loaded[0].type, NotificationType::lowStock);
        QCOMPARE(loaded[0].priority, NotificationPriority::urgent);
        // Round-trips every field in this key order, including optional ones such as action_route
        // and metadata.
        QCOMPARE(loaded[0].toJson().dump(),
                 std::string(R"({"id":"b","type":"lowStock","priority":"urgent","title":"T","message":"M",)"
                             R"("created_at":"2026-03-04T09:00:00.000","is_read":true,"action_route":"/sales","metadata":{"k":1}})"));
    }

    void unreadableStoredValuesLoadNothing_data()
    {
        QTest::addColumn<QByteArray>("text");
        // Each row makes the whole stored value unreadable: text that is not JSON, an object where
        // an array is expected, an unparsable time even when another entry looks valid, a missing
        // title, or an id that is a number.
        QTest::newRow("not JSON") << QByteArray("[{oops");
        QTest::newRow("not an array") << QByteArray(R"({"id":"x"})");
        QTest::newRow("one bad time")
            << QByteArray(R"([{"id":"a","title":"T","message":"M","created_at":"2026-03-01"},)"
                          R"({"id":"b","title":"T","message":"M","created_at":"yesterday"}])");
        QTest::newRow("title missing") << QByteArray(R"([{"id":"a","message":"M","created_at":"2026-03-01"}])");
        QTest::newRow("id a number") << QByteArray(R"([{"id":1,"title":"T","message":"M","created_at":"2026-03-01"}])");
    }
    void unreadableStoredValuesLoadNothing()
    {
        QFETCH(QByteArray, text);
        store(text);
        auto service = makeService();
        QSignalSpy published(service.get(), &NotificationService::notificationStream);
        testing::await(service->initialize());
        // A failed load publishes nothing.
        QCOMPARE(published.size(), 0);
        QVERIFY(service->notifications().isEmpty());

        // The next sale saves a list holding only itself, so the unreadable text is replaced and
        // not merged.
        testing::await(service->notifySale(QStringLiteral("INV1"), QString(), 1));
        QCOMPARE(storedIds(), QStringList{QString::number(start.toMSecsSinceEpoch())});
    }

    void readChangesSaveOnlyWhenTheyShould()
    {
        auto service = makeService();
        testing::await(service->addNotification(note(QStringLiteral("a"), start, true)));
        QSignalSpy published(service.get(), &NotificationService::notificationStream);
        // Planted after the add, so any later save would replace it.
        store("sentinel");

        // An unknown id changes nothing, so the service neither publishes nor writes.
        testing::await(service->markAsRead(QStringLiteral("missing")));
        QCOMPARE(published.size(), 0);
        QCOMPARE(storedText(), QStringLiteral("sentinel"));

        // markAllAsRead publishes and saves even though the only entry was already read.
        testing::await(service->markAllAsRead());
        QCOMPARE(published.size(), 1);
        QCOMPARE(storedIds(), QStringList{"a"});
    }

    void sameMillisecondIdsAreMarkedOnceButDeletedTogether()
    {
        auto service = makeService();
        testing::await(service->notifySale(QStringLiteral("INV1"), QString(), 1));
        // The clock has not moved, so both sales get the same id.
        testing::await(service->notifySale(QStringLiteral("INV2"), QString(), 2));
        const QString id = QString::number(start.toMSecsSinceEpoch());

        // Only one of the two entries with this id is marked: the first in the list.
        testing::await(service->markAsRead(id));
        auto list = service->notifications();
        QVERIFY(list[0].isRead);
        QVERIFY(!list[1].isRead);

        // Deleting by id removes every entry with that id, which leaves an empty array in storage.
        testing::await(service->deleteNotification(id));
        QVERIFY(service->notifications().isEmpty());
        QCOMPARE(storedText(), QStringLiteral("[]"));
    }

    void timeAgo_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("text");
        // Times in the future count as "Just now"; units are floored (5 min 59 s gives "5m ago");
        // anything a week or more back becomes a d/M/yyyy date without padding, so 8 days before 5
        // March 2026 shows "25/2/2026".
        QTest::newRow("future") << qint64(-30) << "Just now";
        QTest::newRow("59 s") << qint64(59) << "Just now";
        QTest::newRow("5 min") << qint64(5 * 60 + 59) << "5m ago";
        QTest::newRow("61 min") << qint64(61 * 60) << "1h ago";
        QTest::newRow("23 h 59") << qint64(24 * 3600 - 1) << "23h ago";
        QTest::newRow("6 days") << qint64(7 * 86400 - 1) << "6d ago";
        QTest::newRow("8 days") << qint64(8 * 86400) << "25/2/2026";
    }
    void timeAgo()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, text);
        // Each note is created secondsAgo before start and is read while the clock still stands at
        // start.
        QCOMPARE(note(QStringLiteral("x"), start.addSecs(-secondsAgo)).timeAgo(), text);
    }

    void notifierLoadsThenFollowsTheService()
    {
        {
            auto writer = makeService();
            testing::await(writer->addNotification(note(QStringLiteral("stored"), start.addDays(-1), true)));
        }
        auto service = makeService();
        NotificationNotifier notifier(*service);
        // The notifier loads after it is constructed, so this waits until isLoading turns false.
        QTRY_VERIFY(!notifier.state().isLoading);
        QCOMPARE(idsOf(notifier.state().notifications), QStringList{"stored"});
        // The stored note was written as read.
        QVERIFY(notifier.state().unread().isEmpty());

        // The notifier picks up the new sale from the service without another load.
        testing::await(service->notifySale(QStringLiteral("INV3"), QString(), 5));
        QCOMPARE(notifier.state().notifications.size(), 2);
        QCOMPARE(notifier.state().unread().size(), 1);

        testing::await(notifier.markAllAsRead());
        QVERIFY(notifier.state().unread().isEmpty());
        testing::await(notifier.clearAll());
        QVERIFY(notifier.state().notifications.isEmpty());
        QCOMPARE(storedText(), QStringLiteral("[]"));
    }

    void stateCopyAlwaysReplacesTheError()
    {
        NotificationState state;
        // The arguments are notifications, isLoading and error; nullopt keeps the current list.
        state = state.copyWith(std::nullopt, true, QStringLiteral("boom"));
        QCOMPARE(state.error, std::optional<QString>(QStringLiteral("boom")));
        // Only the list is passed: isLoading keeps its previous value, but error is cleared
        // because copyWith always replaces it.
        state = state.copyWith(QList<AppNotification>{note(QStringLiteral("a"), start)});
        QVERIFY(state.isLoading);
        QVERIFY(!state.error);
        QCOMPARE(state.notifications.size(), 1);
    }
};

TESOKA_TEST(NotificationServiceTest);
#include "NotificationServiceTest.moc"
