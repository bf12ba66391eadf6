/*
 * Checks that HoverGrow's enter() marks the card hovered, raises it above a sibling created after
 * it and animates its scale to hoveredScale while calling the frame callback; leave() must animate
 * the scale back to 1.0.
 */
#include "core/widgets/HoverGrow.h"
#include "support/TestRunner.h"

#include <QTest>
#include <QWidget>

class HoverGrowTest : public QObject
{
    Q_OBJECT

private slots:
    void aHoveredCardGrowsOverItsNeighboursAndShrinksBack()
    {
        QWidget row;
        auto *card = new QWidget(&row);
        auto *neighbour = new QWidget(&row); // created later: drawn above the card
        int frames = 0;
        HoverGrow grow(card, [&frames] { ++frames; });

        grow.enter();
        QVERIFY(grow.isHovered());
        // raise() moves a widget to the end of its parent's children(), so the card being last
        // shows it is now above the neighbour.
        QCOMPARE(row.children().last(), card); // raised above its neighbour
        QTRY_COMPARE(grow.scale(), HoverGrow::hoveredScale);
        QVERIFY(frames > 0);

        grow.leave();
        QVERIFY(!grow.isHovered());
        QTRY_COMPARE(grow.scale(), 1.0);
        Q_UNUSED(neighbour);
    }
};

TESOKA_TEST(HoverGrowTest);
#include "HoverGrowTest.moc"
