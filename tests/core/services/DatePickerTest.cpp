/*
 * Opens the calendar range picker over a real window and plays a list of clicks and Enter presses
 * into its calendar. It then presses OK or CANCEL and awaits the picked range, which each row
 * states, or states as none. The test also checks the date limits handed in and that OK starts
 * enabled only when an initial range is given. It checks the summary label and the start day's
 * highlight too. A last test checks FakeDatePicker, which hands out its queued range answers in
 * turn, then an empty one, and records each request's options.
 */
#include "core/services/DatePicker.h"
#include "core/widgets/AppDialog.h"
#include "support/Await.h"
#include "support/FakeDatePicker.h"
#include "support/TestRunner.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QTest>
#include <QTextCharFormat>

using Range = DatePicker::Range;
// Registers the optional range so it can serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<Range>)

namespace {

QDate day(const QString &text)
{
    // Text that does not parse as an ISO date gives an invalid QDate.
    return QDate::fromString(text, Qt::ISODate);
}

} // namespace

// The calendar's range pick, driven as a user would: days clicked, or chosen
// with the arrow keys and Enter, then OK or CANCEL.
class DatePickerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rangePick_data()
    {
        QTest::addColumn<std::optional<Range>>("initial");
        QTest::addColumn<QStringList>("picks"); // "click <day>" or "enter <day>"
        QTest::addColumn<QString>("button");
        QTest::addColumn<std::optional<Range>>("expected");
        const std::optional<Range> none;
        QTest::newRow("two clicks make a range") << none << QStringList{"click 2026-03-03", "click 2026-03-10"}
                                                 << "OK" << std::optional(Range{day("2026-03-03"), day("2026-03-10")});
        // A day earlier than the current start becomes the new start, and the next pick ends the
        // range.
        QTest::newRow("a day before the start starts again")
            << none << QStringList{"click 2026-03-10", "click 2026-03-03", "enter 2026-03-08"} << "OK"
            << std::optional(Range{day("2026-03-03"), day("2026-03-08")});
        QTest::newRow("one day") << none << QStringList{"click 2026-03-05"} << "OK"
                                 << std::optional(Range{day("2026-03-05"), day("2026-03-05")});
        // Once a range is complete, the next pick begins a new one rather than moving the end.
        QTest::newRow("a pick after a whole range starts again")
            << none << QStringList{"click 2026-03-01", "click 2026-03-04", "click 2026-03-06", "enter 2026-03-09"}
            << "OK" << std::optional(Range{day("2026-03-06"), day("2026-03-09")});
        // A click followed by Enter on the same day counts as one pick, as a double click would,
        // so the next day ends the range.
        QTest::newRow("a double click picks its day once")
            << none << QStringList{"click 2026-03-05", "enter 2026-03-05", "click 2026-03-07"} << "OK"
            << std::optional(Range{day("2026-03-05"), day("2026-03-07")});
        QTest::newRow("the initial range stands") << std::optional(Range{day("2026-02-01"), day("2026-02-07")})
                                                  << QStringList{} << "OK"
                                                  << std::optional(Range{day("2026-02-01"), day("2026-02-07")});
        QTest::newRow("cancel gives nothing") << none << QStringList{"click 2026-03-03", "click 2026-03-04"}
                                              << "CANCEL" << none;
    }

    void rangePick()
    {
        QFETCH(std::optional<Range>, initial);
        QFETCH(QStringList, picks);
        QFETCH(QString, button);
        QFETCH(std::optional<Range>, expected);
        QWidget window;
        window.resize(800, 600);
        window.show();
        CalendarDatePicker picker;
        auto task = picker.pickDateRange(&window, {.initialRange = initial, .firstDate = day("2020-01-01"),
                                                   .lastDate = day("2026-03-20")});
        // The dialog must already be open as the window's first overlay right after pickDateRange
        // returns, before the task is awaited.
        auto *dialog = qobject_cast<AppDialog *>(ModalOverlay::openOverlays(&window).value(0));
        QVERIFY(dialog);
        auto *calendar = dialog->findChild<QCalendarWidget *>();
        QVERIFY(calendar);
        QCOMPARE(calendar->minimumDate(), day("2020-01-01"));
        QCOMPARE(calendar->maximumDate(), day("2026-03-20"));
        QCOMPARE(dialog->action(QStringLiteral("OK"))->isEnabled(), initial.has_value());

        for (const QString &pick : picks) {
            const QDate date = day(pick.section(QLatin1Char(' '), 1));
            if (pick.startsWith(QLatin1String("click"))) {
                // Setting the selection and then emitting clicked imitates a mouse click without
                // needing pixel positions. Enter goes to the calendar's inner item view, which is
                // where its keyboard input lands.
                calendar->setSelectedDate(date);
                Q_EMIT calendar->clicked(date);
            } else {
                calendar->setSelectedDate(date);
                QTest::keyClick(calendar->findChild<QAbstractItemView *>(), Qt::Key_Return);
            }
        }
        if (expected) {
            // The label shows the start and end joined by an en dash. When only one pick was made,
            // it shows an End date placeholder in place of the end.
            const QString shown = expected->start.toString(QStringLiteral("MMM d, yyyy")) + QStringLiteral(" \u2013 ")
                + (picks.size() == 1 ? QStringLiteral("End date")
                                     : expected->end.toString(QStringLiteral("MMM d, yyyy")));
            QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("rangeText"))->text(), shown);
            // The start day is drawn with white text to mark it as picked.
            QCOMPARE(calendar->dateTextFormat(expected->start).foreground().color(), QColor(Qt::white));
        }
        dialog->action(button)->click();
        // The task finishes once the button closes the dialog. CANCEL gives an empty optional even
        // after two picks.
        QCOMPARE(testing::await(std::move(task)), expected);
    }

    void theFakeAnswersRangesInTurn()
    {
        // While the fake exists, DatePicker::instance() answers through it, as the calls below
        // show.
        FakeDatePicker fake;
        fake.rangeAnswers = {Range{day("2026-01-01"), day("2026-01-31")}};
        const DatePicker::RangeOptions options{.firstDate = day("2020-01-01"), .lastDate = day("2026-03-20")};
        QCOMPARE(testing::await(DatePicker::instance().pickDateRange(nullptr, options)),
                 std::optional(Range{day("2026-01-01"), day("2026-01-31")}));
        // With its one queued answer used up, the fake answers the second call with nothing, but
        // it still records the request.
        QCOMPARE(testing::await(DatePicker::instance().pickDateRange(nullptr, options)), std::optional<Range>());
        QCOMPARE(fake.askedRanges.size(), 2);
        QCOMPARE(fake.askedRanges.first().lastDate, day("2026-03-20"));
    }
};

TESOKA_TEST(DatePickerTest);
#include "DatePickerTest.moc"
