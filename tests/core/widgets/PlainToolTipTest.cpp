/*
 * Checks that WidgetKit::setPlainToolTip makes a widget show its text exactly as written, whether
 * the text holds markup, entities, stray brackets, line breaks and runs of spaces, or plain words.
 * Each case sets the tooltip on a fresh label and compares what shownToolTip reports with the
 * input. An empty string must clear the tooltip, and a real hover must bring up Qt's tooltip with
 * the widget's stored text.
 */
#include "core/widgets/WidgetKit.h"
#include "support/ShownToolTip.h"
#include "support/TestRunner.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolTip>

#include <memory>

using testing::shownToolTip;

// Tooltips of text from records and users: shown as written, never as markup.
class PlainToolTipTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theTextShowsAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("a heading") << "<h1>Rent</h1>";
        QTest::newRow("an entity and a tag") << "Salt &amp; <b>sugar</b>";
        QTest::newRow("a lone bracket") << "a < b > c & d";
        // Line breaks and doubled spaces are listed because rich text would fold them into single
        // spaces.
        QTest::newRow("lines and runs of spaces") << "first  line\n  second line";
        QTest::newRow("plain words") << "Petty cash";
    }

    void theTextShowsAsWritten()
    {
        QFETCH(QString, text);
        QLabel label;
        WidgetKit::setPlainToolTip(&label, text);
        QCOMPARE(shownToolTip(&label), text);
    }

    void emptyTextRemovesTheToolTip()
    {
        QLabel label;
        WidgetKit::setPlainToolTip(&label, QStringLiteral("<i>x</i>"));
        // A null string following a markup tooltip must leave the stored tooltip empty, not an
        // escaped form of nothing.
        WidgetKit::setPlainToolTip(&label, QString());
        QVERIFY(label.toolTip().isEmpty());
    }

    // Hovering shows Qt's own tooltip with the escaped text.
    void hoveringShowsTheToolTip()
    {
        auto window = std::make_unique<QLabel>(QStringLiteral("Rent"));
        WidgetKit::setPlainToolTip(window.get(), QStringLiteral("<h1>Rent</h1>"));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QPoint centre = window->rect().center();
        // A ToolTip help event at the label's centre, with its global position, is what Qt's
        // tooltip handling reacts to, so no real cursor has to move.
        QHelpEvent hover(QEvent::ToolTip, centre, window->mapToGlobal(centre));
        QApplication::sendEvent(window.get(), &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        // Qt displays the stored tooltip, while shownToolTip still reads back the raw heading, so
        // the stored form carries the text escaped rather than as live markup.
        QCOMPARE(QToolTip::text(), window->toolTip());
        QCOMPARE(shownToolTip(window.get()), QStringLiteral("<h1>Rent</h1>"));
        QToolTip::hideText();
    }
};

TESOKA_TEST(PlainToolTipTest);
#include "PlainToolTipTest.moc"
