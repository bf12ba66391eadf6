/*
 * Exercises PullToRefresh on a scrolling list, where F5, wheel turns past the top and mouse drags
 * past the top each start the refresh action. While it runs, the indicator shows. RefreshableList
 * builds a shown window with 100 rows and a refresh coroutine that counts its runs and then waits
 * on a single-shot timer, so each test decides when a refresh ends by calling finishRefresh.
 * Further triggers are ignored while a refresh runs, and a refresh that throws must still end with
 * the indicator hidden.
 */
#include "core/widgets/ModalOverlay.h"
#include "core/widgets/PullToRefresh.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QCoroSignal>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <stdexcept>

namespace {

// A list of 100 lines in a shown window; its refresh action counts its runs
// and lasts until the gate opens.
struct RefreshableList
{
    RefreshableList()
    {
        auto *layout = new QVBoxLayout(&window);
        list = new QListWidget(&window);
        for (int i = 1; i <= 100; ++i)
            list->addItem(QStringLiteral("Expense %1").arg(i));
        layout->addWidget(list);
        gate.setSingleShot(true);
        // The run is counted before the coroutine suspends, so runs rises as soon as a refresh
        // starts, while isRefreshing stays true until gate fires.
        pull = new PullToRefresh(list, [this]() -> QCoro::Task<> {
            ++runs;
            co_await qCoro(&gate, &QTimer::timeout);
        });
        window.resize(400, 500);
        window.show();
        if (!QTest::qWaitForWindowActive(&window))
            qWarning("RefreshableList: the window did not become active");
    }

    // A zero-delay start fires the gate on the next event loop turn and resumes the coroutine, so
    // callers wait for the outcome with QTRY.
    void finishRefresh() { gate.start(0); }

    // Turns the wheel over the list: angle in eighths of a degree (120 a notch),
    // or pixels as a touchpad reports them.
    void wheel(int angle, int pixels = 0)
    {
        QWidget *viewport = list->viewport();
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        // The pixel delta comes before the angle delta in this constructor, and the event goes to
        // the viewport, which receives the list's wheel input.
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(0, pixels), QPoint(0, angle), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget *viewport = list->viewport();
        // The changed button is always LeftButton, while buttons carries the held state, so a
        // release passes NoButton.
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }

    QWidget window;
    QListWidget *list = nullptr;
    PullToRefresh *pull = nullptr;
    QTimer gate;
    int runs = 0;
};

} // namespace

// Lets QList<int> serve as a data column of wheelPullsPastTheTop.
Q_DECLARE_METATYPE(QList<int>)

class PullToRefreshTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void f5RefreshesTheShownListOnceAtATime()
    {
        RefreshableList f;
        QSignalSpy finished(f.pull, &PullToRefresh::refreshFinished);
        QTest::keyClick(f.list, Qt::Key_F5);
        QCOMPARE(f.runs, 1);
        QVERIFY(f.pull->isRefreshing());
        QWidget *indicator = f.pull->indicator();
        QVERIFY(indicator->isVisible());
        // The indicator must sit centred on the viewport within one pixel and near the top, inside
        // its first 80 pixels.
        QVERIFY(qAbs(indicator->geometry().center().x() - f.list->viewport()->geometry().center().x()) <= 1);
        QVERIFY(indicator->geometry().top() > 0 && indicator->geometry().bottom() < 80);

        QTest::keyClick(f.list, Qt::Key_F5); // ignored while the refresh runs
        QCOMPARE(f.runs, 1);
        f.finishRefresh();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!f.pull->isRefreshing());
        QVERIFY(!indicator->isVisible());

        QTest::keyClick(&f.window, Qt::Key_F5); // from anywhere in the window
        QCOMPARE(f.runs, 2);
        f.finishRefresh();
        QTRY_VERIFY(!f.pull->isRefreshing());

        // Nor under a dialog, nor on a page kept hidden (another branch of the shell).
        auto *dialog = new ModalOverlay(f.list, new QWidget);
        dialog->open();
        QTest::keyClick(&f.window, Qt::Key_F5);
        QCOMPARE(f.runs, 2);
        dialog->done(ModalOverlay::noAnswer);
        // Waiting until no overlay remains open keeps the hidden-list case below testing hiding
        // alone.
        QTRY_VERIFY(ModalOverlay::openOverlays(f.list).isEmpty());
        f.list->hide();
        QTest::keyClick(&f.window, Qt::Key_F5);
        QCOMPARE(f.runs, 2);
    }

    void wheelPullsPastTheTop_data()
    {
        QTest::addColumn<int>("startAt");
        QTest::addColumn<QList<int>>("angles");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("runs");
        QTest::newRow("three notches up at the top") << 0 << QList<int>{120, 120, 120} << 0 << 1;
        QTest::newRow("two notches are not enough") << 0 << QList<int>{120, 120} << 0 << 0;
        // A notch down in the middle takes back part of the pull, so four events fall short where
        // three straight notches succeed.
        QTest::newRow("a notch down takes back the pull") << 0 << QList<int>{120, 120, -120, 120} << 0 << 0;
        // Started 40 down, the same three notches only scroll the list, which the falling scroll
        // bar value checks below.
        QTest::newRow("notches up below the top only scroll") << 40 << QList<int>{120, 120, 120} << 0 << 0;
        // The angle is zero, so the two pixel deltas of 50 count, and their 100 pixels in total
        // trigger a refresh.
        QTest::newRow("a touchpad pull of 100 pixels") << 0 << QList<int>{0, 0} << 50 << 1;
    }

    void wheelPullsPastTheTop()
    {
        QFETCH(int, startAt);
        QFETCH(QList<int>, angles);
        QFETCH(int, pixels);
        QFETCH(int, runs);
        RefreshableList f;
        QScrollBar *bar = f.list->verticalScrollBar();
        bar->setValue(startAt);
        for (int angle : angles)
            f.wheel(angle, pixels);
        QCOMPARE(f.runs, runs);
        // A triggered pull leaves the refresh running because the gate has not fired yet.
        QCOMPARE(f.pull->isRefreshing(), runs > 0);
        if (startAt > 0)
            QVERIFY(bar->value() < startAt);
        if (runs == 0) // a pull that stopped short springs back once the wheel rests
            QTRY_COMPARE(f.pull->pullDistance(), 0);
        QTRY_COMPARE(f.pull->indicator()->isVisible(), runs > 0);
        // When nothing started, the gate fires with no coroutine waiting on it.
        f.finishRefresh();
        QTRY_VERIFY(!f.pull->isRefreshing());
    }

    void dragPastTheTopRefreshesWithoutClickingTheRow()
    {
        RefreshableList f;
        QSignalSpy clicked(f.list, &QListWidget::itemClicked);
        // Pressing on the first row at y 10 and moving to y 80 gives a pull shorter than
        // triggerDistance, yet the indicator already shows.
        f.mouse(QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
        f.mouse(QEvent::MouseMove, {100, 80}, Qt::LeftButton);
        QVERIFY(f.pull->pullDistance() > 0 && f.pull->pullDistance() < PullToRefresh::triggerDistance);
        QVERIFY(f.pull->indicator()->isVisible());
        f.mouse(QEvent::MouseMove, {100, 240}, Qt::LeftButton);
        QCOMPARE(f.runs, 0); // not before the mouse lets go
        // Released past the trigger, the drag starts the refresh and the press does not become an
        // itemClicked on the row beneath it.
        f.mouse(QEvent::MouseButtonRelease, {100, 240}, Qt::NoButton);
        QCOMPARE(f.runs, 1);
        QCOMPARE(clicked.count(), 0);
        f.finishRefresh();
        QTRY_VERIFY(!f.pull->isRefreshing());

        // Short of the distance it springs back; below the top a drag is no pull.
        f.mouse(QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
        f.mouse(QEvent::MouseMove, {100, 90}, Qt::LeftButton);
        f.mouse(QEvent::MouseButtonRelease, {100, 90}, Qt::NoButton);
        QCOMPARE(f.pull->pullDistance(), 0);
        // Scrolled 20 down, a downward drag of 290 pixels adds no pull distance because the list
        // is not at its top.
        f.list->verticalScrollBar()->setValue(20);
        f.mouse(QEvent::MouseButtonPress, {100, 10}, Qt::LeftButton);
        f.mouse(QEvent::MouseMove, {100, 300}, Qt::LeftButton);
        QCOMPARE(f.pull->pullDistance(), 0);
        f.mouse(QEvent::MouseButtonRelease, {100, 300}, Qt::NoButton);
        QCOMPARE(f.runs, 1);
    }

    void aFailedRefreshEndsTheIndicator()
    {
        QListWidget list;
        list.show();
        // The throw happens before the first suspension; co_return is only there to make the
        // lambda a coroutine.
        PullToRefresh pull(&list, []() -> QCoro::Task<> { throw std::runtime_error("No internet connection."); co_return; });
        // refresh passes the action's exception on to whoever awaits it, and afterwards both the
        // refreshing state and the indicator must be reset.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testing::await(pull.refresh()));
        QVERIFY(!pull.isRefreshing());
        QVERIFY(!pull.indicator()->isVisible());
    }
};

TESOKA_TEST(PullToRefreshTest);
#include "PullToRefreshTest.moc"
