/*
 * Covers SnackBar placement, replacement, dismissal and lifetime. Error and success bars float
 * near the bottom centre of the top-level window of the widget they are shown for, painted in
 * their own background and following window resizes. SnackBar::current reports a window's bar, and
 * a new message replaces the old one. A bar goes after its duration or on a click, and it survives
 * the deletion of the screen that asked for it.
 */
#include "core/theme/AppTheme.h"
#include "core/widgets/SnackBar.h"
#include "support/TestRunner.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class SnackBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void errorAndSuccessFloatAtTheBottomOfTheWindow_data()
    {
        QTest::addColumn<bool>("isError");
        QTest::addColumn<QColor>("background");
        QTest::newRow("error") << true << argbColor(0xFFFF3B30);
        QTest::newRow("success") << false << argbColor(0xFF34C759);
    }

    void errorAndSuccessFloatAtTheBottomOfTheWindow()
    {
        QFETCH(bool, isError);
        QFETCH(QColor, background);
        QWidget window;
        auto *screen = new QWidget(&window);
        window.resize(800, 600);
        window.show();
        const QString text = QStringLiteral("Failed to create product: No internet connection");
        SnackBar *bar = isError ? SnackBar::error(screen, text) : SnackBar::success(screen, text);
        QVERIFY(bar);
        // The bar's parent is the window, not the screen passed in, which is what later lets it
        // outlive that screen.
        QCOMPARE(bar->parentWidget(), &window);
        QCOMPARE(SnackBar::current(screen), bar);
        QCOMPARE(bar->text(), text);
        QCOMPARE(bar->background(), background);
        QVERIFY(bar->isVisible());
        const QRect area = bar->geometry();
        // In an 800 x 600 window the bar's bottom edge lies within the last 60 pixels and its
        // centre is at x 400.
        QVERIFY(area.bottom() < 600 && area.bottom() > 540);
        QVERIFY(qAbs(area.center().x() - 400) <= 1);
        // Sampling 4 pixels below the bar's top edge at its centre checks the painted colour, not
        // just the background property.
        QCOMPARE(window.grab().toImage().pixelColor(area.center().x(), area.top() + 4).rgb(), background.rgb());

        window.resize(1000, 700); // follows the window
        // After the resize to 1000 x 700 the centre moves to x 500 and the bottom stays within the
        // last 60 pixels.
        QVERIFY(qAbs(bar->geometry().center().x() - 500) <= 1);
        QVERIFY(bar->geometry().bottom() > 640);
    }

    void aNewMessageReplacesTheShownOne()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        QPointer<SnackBar> first = SnackBar::error(&window, QStringLiteral("Please select a category"));
        SnackBar *second = SnackBar::showMessage(&window, QStringLiteral("Transaction created"));
        QCOMPARE(SnackBar::current(&window), second);
        QCOMPARE(second->background(), SnackBar::defaultBackground);
        // The replaced bar is not destroyed at once, so the QPointer is polled until it clears.
        QTRY_VERIFY(!first);
    }

    void hidesAfterItsDurationOrOnClick()
    {
        QWidget window;
        window.resize(800, 600);
        window.show();
        // A 50 millisecond duration lets the timeout happen well within QTRY's wait.
        QPointer<SnackBar> timed = SnackBar::success(&window, QStringLiteral("Saved"), 50);
        QSignalSpy dismissed(timed.data(), &SnackBar::dismissed);
        QTRY_COMPARE(dismissed.count(), 1);
        QTRY_VERIFY(!timed);
        QVERIFY(!SnackBar::current(&window));

        QPointer<SnackBar> clicked = SnackBar::error(&window, QStringLiteral("Failed"));
        QTest::mouseClick(clicked.data(), Qt::LeftButton);
        // current reports no bar right after the click, even though the widget itself only
        // disappears later.
        QVERIFY(!SnackBar::current(&window));
        QTRY_VERIFY(!clicked);
    }

    // A screen may show its message and close itself right away.
    void outlivesTheScreenThatShowedIt()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *screen = new QWidget;
        column->addWidget(screen);
        window.resize(800, 600);
        window.show();
        SnackBar::success(screen, QStringLiteral("Sugar created successfully"));
        delete screen;
        QVERIFY(SnackBar::current(&window));
        QCOMPARE(SnackBar::current(&window)->text(), QStringLiteral("Sugar created successfully"));
        // With no widget there is no window to show in, and error returns nullptr.
        QVERIFY(!SnackBar::error(nullptr, QStringLiteral("no window")));
    }
};

TESOKA_TEST(SnackBarTest);
#include "SnackBarTest.moc"
