/*
 * Runs NotificationsScreen inside an AppRouter whose routes include a plain label page for
 * /sale/history, with a ProviderContainer whose notification service writes to a fresh ini file
 * for each run. The clock is fixed at 14:00 on 5 March 2026, and seeded notes are placed a given
 * number of minutes before that. Helpers find tiles, section headers, the stacked view and dialog
 * buttons through object names and dynamic properties such as "notificationId", "title" and
 * "count". The tests cover tapping with and without a route, clearing all, marking all read,
 * swiping and the delete button, the empty view at different widths, a sale arriving while the
 * screen is open, and a saved screenshot.
 */
#include "core/routing/AppRouter.h"
#include "core/services/NotificationServiceProvider.h"
#include "core/utils/Clock.h"
#include "core/widgets/SnackBar.h"
#include "features/notifications/screens/NotificationsScreen.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Every seeded time and every id that notifySale creates is computed from this fixed moment.
const QDateTime now(QDate(2026, 3, 5), QTime(14, 0), Qt::LocalTime);

// The title follows the type, while the message is always sale text carrying the id, so the dialog
// test can recognise it.
AppNotification note(const QString &id, qint64 minutesAgo, bool isRead, std::optional<QString> route,
                     NotificationType type = NotificationType::sale)
{
    AppNotification n;
    n.id = id;
    n.type = type;
    n.title = type == NotificationType::sale ? QStringLiteral("New Sale Completed") : QStringLiteral("Stock running low");
    n.message = QStringLiteral("Sale %1 for Walk-in Customer - UGX 15000").arg(id);
    n.createdAt = now.addSecs(-60 * minutesAgo);
    n.isRead = isRead;
    n.actionRoute = std::move(route);
    return n;
}

// Sends a left-button drag across the widget, from x0 to x1 at mid height.
void drag(QWidget *widget, int x0, int x1)
{
    // The drag runs along the widget's vertical middle.
    const int y = widget->height() / 2;
    QTest::mousePress(widget, Qt::LeftButton, {}, QPoint(x0, y));
    // Six moves are sent so the widget follows the drag through intermediate positions instead of
    // a single jump.
    const int steps = 6;
    for (int i = 1; i <= steps; ++i) {
        // The arithmetic is integer, so with x0 = 690 and x1 = 270 the first step lands at 690 +
        // (-420 * 1) / 6 = 620.
        const QPointF at(x0 + (x1 - x0) * i / steps, y);
        // No button changes during the move, but the left button is still held, which is what
        // makes it a drag.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, {}, QPoint(x1, y));
}

} // namespace

class NotificationsScreenTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The counter gives each test function and each data row its own settings file, so no list
    // carries over between them.
    int m_run = 0;
    std::unique_ptr<ProviderContainer> m_container;
    std::unique_ptr<AppRouter> m_router;
    std::unique_ptr<QWidget> m_window;

    // Reaches the service through the same container the screen is built with.
    NotificationService &service() { return m_container->read(notificationServiceProvider); }
    // Returns null when the router shows a page other than the notifications screen.
    NotificationsScreen *screen() { return qobject_cast<NotificationsScreen *>(m_router->currentPage()); }

    // Adds the notes in the order given, so callers list them oldest first.
    void seed(const QList<AppNotification> &oldestFirst)
    {
        for (const auto &n : oldestFirst)
            testing::await(service().addNotification(n));
    }

    // Shows the screen in a router that also knows the pages it opens.
    void open()
    {
        RouterConfig config;
        config.initialLocation = QStringLiteral("/more/notifications");
        // Target pages are plain labels showing their location, so a test can see that navigation
        // happened without building the real page.
        const auto label = [](const RouterState &state) { return new QLabel(state.location); };
        config.routes = {
            Route{.path = "/more/notifications", .builder = [this](const RouterState &) {
                      return new NotificationsScreen(*m_container);
                  }},
            Route{.path = "/sale/history", .builder = label},
        };
        m_router = std::make_unique<AppRouter>(config);
        m_window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_router->rootWidget());
        m_window->resize(720, 640);
        m_window->show();
        // Waits until the window is exposed, because the later checks depend on real geometry and
        // visibility.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QVERIFY(screen());
    }

    // Empty while another page is shown.
    QList<QWidget *> tiles()
    {
        return screen() ? screen()->findChildren<QWidget *>(QStringLiteral("notificationTile")) : QList<QWidget *>();
    }

    QWidget *tile(const QString &id)
    {
        for (QWidget *t : tiles()) {
            if (t->property("notificationId").toString() == id)
                return t;
        }
        return nullptr;
    }

    // "New 2", "Earlier 1": the section headers in order.
    QStringList sections()
    {
        QStringList shown;
        if (!screen())
            return shown;
        // Each header is reported as "title count", built from its dynamic properties.
        for (QWidget *h : screen()->findChildren<QWidget *>(QStringLiteral("sectionHeader")))
            shown << h->property("title").toString() + QLatin1Char(' ') + h->property("count").toString();
        return shown;
    }

    QStringList tileIds()
    {
        QStringList ids;
        for (QWidget *t : tiles())
            ids << t->property("notificationId").toString();
        return ids;
    }

    // Names the page the screen's QStackedWidget is showing, for example "emptyView".
    QString shownView() { return screen()->findChild<QStackedWidget *>()->currentWidget()->objectName(); }

    bool titleBarActionsShown()
    {
        return screen()->findChild<QWidget *>(QStringLiteral("markAllReadButton"))->isVisible()
            && screen()->findChild<QWidget *>(QStringLiteral("notificationsMenuButton"))->isVisible();
    }

    // Returns null until the dialog exists, so callers can poll it with QTRY_VERIFY.
    QPushButton *dialogButton(const char *dialogName, const QString &text)
    {
        auto *dialog = screen()->findChild<QDialog *>(QLatin1String(dialogName));
        if (!dialog)
            return nullptr;
        for (auto *button : dialog->findChildren<QPushButton *>()) {
            if (button->text() == text)
                return button;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        Clock::setInstance(std::make_shared<ManualClock>(now));
        const QString file = m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(++m_run));
        m_container = std::make_unique<ProviderContainer>();
        // Replaces the app's notification service with one bound to this run's file; each run
        // builds a new container.
        m_container->overrideWith(notificationServiceProvider, [file](ProviderContainer &) {
            return std::make_unique<NotificationService>(std::make_shared<QSettings>(file, QSettings::IniFormat));
        });
    }

    void cleanup()
    {
        // The window goes first and the container last, because the screen holds a reference to
        // the container.
        m_window.reset();
        m_router.reset();
        m_container.reset();
        Clock::setInstance(nullptr);
    }

    void tappingAnUnreadSaleMarksItReadAndOpensSaleHistory_data()
    {
        QTest::addColumn<QString>("route");
        // A stored note may carry the older "/sales" route; tapping it must still open
        // "/sale/history".
        QTest::newRow("its own route") << "/sale/history";
        QTest::newRow("older stored route") << "/sales";
    }
    void tappingAnUnreadSaleMarksItReadAndOpensSaleHistory()
    {
        QFETCH(QString, route);
        seed({note("old", 90, true, std::nullopt), note("s1", 5, false, route)});
        open();
        // Unread notes are listed under "New" and read ones under "Earlier".
        QCOMPARE(sections(), QStringList({"New 1", "Earlier 1"}));

        QTest::mouseClick(tile("s1"), Qt::LeftButton, {}, QPoint(40, 20));
        QTRY_COMPARE(m_router->location(), QStringLiteral("/sale/history"));
        // The tapped note is the newest, so it is first in the service's list.
        QVERIFY(service().notifications().first().isRead);

        m_router->pop();
        // After returning, s1 is read and sorts before "old" (5 minutes against 90), so both are
        // under "Earlier".
        QTRY_COMPARE(sections(), QStringList({"Earlier 2"}));
        QCOMPARE(tileIds(), QStringList({"s1", "old"}));
    }

    void tappingOneWithoutRouteShowsItInADialog()
    {
        // Without a route, tapping shows the note in a dialog instead of navigating.
        seed({note("n1", 61, false, std::nullopt, NotificationType::lowStock)});
        open();
        QTest::mouseClick(tile("n1"), Qt::LeftButton, {}, QPoint(40, 20));
        QPushButton *close = nullptr;
        QTRY_VERIFY((close = dialogButton("notificationDialog", "Close")));
        const auto *dialog = screen()->findChild<QDialog *>(QStringLiteral("notificationDialog"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("notificationDialogMessage"))->text(),
                 QStringLiteral("Sale n1 for Walk-in Customer - UGX 15000"));
        // The note is 61 minutes old, which shows as "1h ago".
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("notificationDialogTime"))->text(), QStringLiteral("1h ago"));
        QVERIFY(service().notifications().first().isRead);
        // The router has not moved.
        QCOMPARE(m_router->location(), QStringLiteral("/more/notifications"));

        close->click();
        QTRY_VERIFY(!screen()->findChild<QDialog *>(QStringLiteral("notificationDialog")));
        QCOMPARE(sections(), QStringList({"Earlier 1"}));
    }

    void clearAllAsksFirst()
    {
        seed({note("a", 30, true, std::nullopt), note("b", 3, false, "/sale/history")});
        open();
        auto *clearAll = screen()->findChild<QAction *>(QStringLiteral("clearAllAction"));
        QCOMPARE(clearAll->text(), QStringLiteral("Clear all"));

        clearAll->trigger();
        QPushButton *cancel = nullptr;
        // Clear all asks for confirmation first; Cancel must leave both notes in place.
        QTRY_VERIFY((cancel = dialogButton("clearAllDialog", "Cancel")));
        cancel->click();
        QTRY_VERIFY(!screen()->findChild<QDialog *>(QStringLiteral("clearAllDialog")));
        QCOMPARE(service().notifications().size(), 2);
        QCOMPARE(tileIds(), QStringList({"b", "a"}));

        clearAll->trigger();
        QPushButton *confirm = nullptr;
        QTRY_VERIFY((confirm = dialogButton("clearAllDialog", "Clear All")));
        confirm->click();
        // Confirming empties the service, and the screen then switches to its empty view and hides
        // the title bar actions.
        QTRY_COMPARE(shownView(), QStringLiteral("emptyView"));
        QVERIFY(service().notifications().isEmpty());
        QVERIFY(!titleBarActionsShown());
    }

    void markAllReadConfirmsWithASnackBar()
    {
        seed({note("a", 30, false, std::nullopt), note("b", 3, false, "/sale/history")});
        open();
        QCOMPARE(sections(), QStringList({"New 2"}));
        QTest::mouseClick(screen()->findChild<QAbstractButton *>(QStringLiteral("markAllReadButton")), Qt::LeftButton);
        // Both notes are now read, so they move from "New" to "Earlier".
        QTRY_COMPARE(sections(), QStringList({"Earlier 2"}));
        SnackBar *snack = SnackBar::current(screen());
        QVERIFY(snack);
        QCOMPARE(snack->text(), QStringLiteral("All notifications marked as read"));
        // The colour is checked as well as the text.
        QCOMPARE(snack->background(), QColor(0x34, 0xC7, 0x59));
    }

    void swipingLeftFarEnoughRemovesATile_data()
    {
        // A fraction of the tile's width; negative values swipe to the left.
        QTest::addColumn<double>("distance"); // fraction of the tile's width, negative to the left
        QTest::addColumn<bool>("removed");
        QTest::newRow("most of the way") << -0.6 << true;
        QTest::newRow("a little") << -0.2 << false;
        QTest::newRow("to the right") << 0.6 << false;
    }
    void swipingLeftFarEnoughRemovesATile()
    {
        QFETCH(double, distance);
        QFETCH(bool, removed);
        seed({note("a", 30, true, std::nullopt), note("b", 3, false, "/sale/history")});
        open();
        QWidget *b = tile("b");
        // Starts 10 px inside the edge it is dragged away from; with a 700 px tile and -0.6 the
        // drag runs from 690 to 270.
        const int start = distance < 0 ? b->width() - 10 : 10;
        drag(b, start, start + int(distance * b->width()));
        QTRY_COMPARE(tileIds(), removed ? QStringList{"a"} : QStringList({"b", "a"}));
        QCOMPARE(service().notifications().size(), removed ? 1 : 2);
        QCOMPARE(m_router->location(), QStringLiteral("/more/notifications"));
        // A swipe that does not remove the tile leaves "b" unread, and no swipe navigates.
        QVERIFY(!service().notifications().first().isRead || removed);
    }

    void deleteButtonRemovesATile()
    {
        seed({note("a", 30, true, std::nullopt), note("b", 3, false, "/sale/history")});
        open();
        QWidget *a = tile("a");
        // The delete button appears on hover, so an enter event is sent before it is looked up.
        QEnterEvent enter(QPointF(10, 10), QPointF(10, 10), a->mapToGlobal(QPointF(10, 10)));
        QApplication::sendEvent(a, &enter);
        auto *remove = a->findChild<QToolButton *>(QStringLiteral("deleteNotificationButton"));
        QVERIFY(remove->isVisible());
        QTest::mouseClick(remove, Qt::LeftButton);
        QTRY_COMPARE(tileIds(), QStringList{"b"});
        // Removing the read note "a" leaves only the unread "b".
        QCOMPARE(sections(), QStringList({"New 1"}));
    }

    void withNothingTheEmptyViewShowsAndTheTitleBarIsBare_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 720;
        // At 300 px the hint has to wrap onto several lines.
        QTest::newRow("narrow: the hint wraps") << 300;
    }
    void withNothingTheEmptyViewShowsAndTheTitleBarIsBare()
    {
        QFETCH(int, width);
        open();
        // The resize happens after the screen is shown, so the layout must adapt to it.
        m_window->resize(width, 640);
        QTRY_COMPARE(shownView(), QStringLiteral("emptyView"));
        QVERIFY(!titleBarActionsShown());
        QStringList texts;
        int bottom = 0;
        // Bell, title and hint, top to bottom, each whole and below the one before.
        for (auto *label : screen()->findChild<QWidget *>(QStringLiteral("emptyView"))->findChildren<QLabel *>()) {
            texts << label->text();
            // A wrapped label needs its height for its current width; other labels need their size
            // hint.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
            // Polled, because the layout settles after the resize.
            QTRY_VERIFY2(label->height() >= needed, qPrintable(label->text()));
            QVERIFY2(label->y() >= bottom, qPrintable(label->text()));
            // Each following label has to start below this one's bottom edge.
            bottom = label->geometry().bottom() + 1;
        }
        // The bell is a label with no text.
        QCOMPARE(texts, QStringList({"", "No notifications yet", "We'll notify you when something important happens"}));
    }

    void aSaleRecordedWhileOpenShowsAtTheTop()
    {
        seed({note("a", 30, true, std::nullopt)});
        open();
        QCOMPARE(sections(), QStringList({"Earlier 1"}));
        testing::await(service().notifySale(QStringLiteral("INV9"), QStringLiteral("Ann"), 2500));
        QTRY_COMPARE(sections(), QStringList({"New 1", "Earlier 1"}));
        // The new sale is stamped at the clock's fixed time, which is also its id.
        QCOMPARE(tileIds().first(), QString::number(now.toMSecsSinceEpoch()));
    }

    void grabForALook()
    {
        // The notes are 9 days, 3 hours, 12 minutes and 0 minutes old, so the screenshot shows
        // both sections and several time formats.
        seed({note("p1", 60 * 24 * 9, true, std::nullopt, NotificationType::lowStock),
              note("p2", 60 * 3, true, "/sale/history"),
              note("s2", 12, false, "/sale/history"),
              note("s1", 0, false, "/sale/history")});
        open();
        QTRY_COMPARE(tileIds().size(), 4);
        // The image is only saved next to the test executable and logged; nothing is compared
        // against it.
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("notifications-screen.png");
        QVERIFY(m_window->grab().save(path));
        qInfo("screen grabbed to %s", qPrintable(path));
    }
};

TESOKA_TEST(NotificationsScreenTest);
#include "NotificationsScreenTest.moc"
