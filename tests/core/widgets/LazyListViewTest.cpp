/*
 * These tests check that LazyListView builds widgets only for the rows in view and reuses them as
 * the view scrolls. MixedList drives it with items of mixed height through SizedRow, whose size
 * hint is its item's height. It also records how many rows were created and which indices were
 * bound. verifyRowsInView is the shared layout check for 16-pixel margins, 8-pixel gaps and
 * contiguous indices. The tests call it after scrolling, rebinding, appending and shrinking the
 * model.
 */
#include "core/widgets/LazyListView.h"
#include "support/TestRunner.h"

#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A row as tall as its item says.
class SizedRow : public QWidget
{
public:
    using QWidget::QWidget;
    // A bound row reports its height field as its hint, which the tests then find as its geometry
    // height.
    QSize sizeHint() const override { return {120, height}; }
    int height = 0;
    int index = -1;
};

// Items of mixed heights (40 to 140) behind a list; counts what the list builds.
struct MixedList
{
    explicit MixedList(int count)
    {
        for (int i = 0; i < count; ++i)
            heights.append(40 + (i * 7 % 5) * 25);
        list = std::make_unique<LazyListView>(
            LazyListView::Geometry{.estimatedRowHeight = 72, .spacing = 8, .margins = {16, 16, 16, 16}},
            LazyListView::Delegate{.create = [this](int, QWidget *parent) {
                                       ++created;
                                       return new SizedRow(parent);
                                   },
                                   .bind = [this](QWidget *widget, int index) {
                                       auto *row = static_cast<SizedRow *>(widget);
                                       row->height = heights.at(index);
                                       row->index = index;
                                       // updateGeometry signals that the hint changed, so a reused
                                       // row is measured again at its new item's height.
                                       row->updateGeometry();
                                       bound.append(index);
                                   }});
        // The list is sized and shown before setItemCount, so the first rows are built against a
        // 600-pixel viewport.
        list->resize(400, 600);
        list->show();
        list->setItemCount(count);
    }

    QList<int> shownIndices() const
    {
        QList<int> indices;
        for (QWidget *row : list->visibleRows())
            indices.append(static_cast<SizedRow *>(row)->index);
        return indices;
    }

    // Every row in view sits below the one before it, as tall as its item,
    // and the rows cover the view from top to bottom.
    void verifyRowsInView() const
    {
        const QList<QWidget *> rows = list->visibleRows();
        QVERIFY(!rows.isEmpty());
        const int viewHeight = list->viewport()->height();
        QVERIFY(rows.first()->geometry().top() <= 16);
        // The last row must reach the viewport's bottom unless the list has run out of items.
        QVERIFY(rows.last()->geometry().bottom() >= viewHeight - 1 || shownIndices().last() == heights.size() - 1);
        for (int i = 0; i < rows.size(); ++i) {
            const auto *row = static_cast<SizedRow *>(rows.at(i));
            QVERIFY(row->isVisible());
            QCOMPARE(row->geometry().height(), heights.at(row->index));
            QCOMPARE(row->geometry().left(), 16);
            QCOMPARE(row->geometry().width(), list->viewport()->width() - 32);
            QVERIFY(row->geometry().bottom() >= 0 && row->geometry().top() < viewHeight);
            if (i > 0) {
                const auto *above = static_cast<SizedRow *>(rows.at(i - 1));
                QCOMPARE(row->index, above->index + 1);
                // QRect::bottom() is top + height - 1, so the next top is one past it plus the
                // 8-pixel gap.
                QCOMPARE(row->geometry().top(), above->geometry().bottom() + 1 + 8);
            }
        }
    }

    QList<int> heights;
    QList<int> bound; // item indices in the order they were bound
    int created = 0;
    std::unique_ptr<LazyListView> list;
};

} // namespace

class LazyListViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buildsOnlyTheRowsInViewOfTenThousand()
    {
        MixedList f(10000);
        QCOMPARE(f.list->itemCount(), 10000);
        // 600 pixels hold at most 13 rows of 40 with their gaps.
        QVERIFY2(f.created <= 13, qPrintable(QString::number(f.created)));
        QCOMPARE(f.list->visibleRows().size(), f.created);
        QCOMPARE(f.shownIndices().first(), 0);
        f.verifyRowsInView();
        QCOMPARE(f.list->rowAt(0)->geometry().top(), 16);
        QVERIFY(!f.list->isMeasured(9999));
        // Every item takes at least 40 plus an 8-pixel gap, so 48 per item is a floor that the
        // taller rows in the mix exceed, even though row 9999 is still unmeasured.
        QVERIFY(f.list->contentHeight() > 10000 * 48);
        // The scroll range is the content height less one viewport, so the end of the content can
        // reach the bottom.
        QCOMPARE(f.list->verticalScrollBar()->maximum(), f.list->contentHeight() - f.list->viewport()->height());
    }

    void scrollingBuildsTheNewRowsAndReusesTheOld()
    {
        MixedList f(10000);
        const int firstScreen = f.created;

        f.list->scrollToRow(5000);
        QCOMPARE(f.shownIndices().first(), 5000);
        // scrollToRow puts the row's top at the very top of the viewport, not at the 16-pixel
        // margin.
        QCOMPARE(f.list->rowAt(5000)->geometry().top(), 0);
        f.verifyRowsInView();
        QCOMPARE(f.created, firstScreen); // the rows that left the view show the new ones

        // Rows above get their real height as they come into view; what was
        // on screen moves by exactly the scrolled distance.
        QScrollBar *bar = f.list->verticalScrollBar();
        for (int step = 1; step <= 6; ++step) {
            const int before = f.list->rowAt(5000)->geometry().top();
            bar->setValue(bar->value() - 30);
            // Each 30-pixel step upward must move row 5000 down by exactly 30, even as rows above
            // it get measured.
            QCOMPARE(f.list->rowAt(5000)->geometry().top(), before + 30);
            f.verifyRowsInView();
        }
        QVERIFY(f.list->isMeasured(4999));

        bar->setValue(bar->maximum());
        QCOMPARE(f.shownIndices().last(), 9999);
        // At the maximum, the last row ends 16 pixels, the bottom margin, above the viewport's
        // bottom edge.
        QCOMPARE(f.list->rowAt(9999)->geometry().bottom(), f.list->viewport()->height() - 16 - 1);
        // Jumping to the end may build some rows, but no more than a second screenful.
        QVERIFY(f.created <= 2 * firstScreen);
    }

    void aChangedModelShowsAgain()
    {
        MixedList f(10000);
        f.list->scrollToRow(100);
        for (int &height : f.heights)
            height = 150;
        // With the same count, the visible rows are expected to be rebound and measured at 150
        // while staying at row 100.
        f.list->setItemCount(10000);
        QCOMPARE(f.shownIndices().first(), 100);
        f.verifyRowsInView(); // rebound, measured anew
        // Rows of 150 with 8-pixel gaps take 158 pixels each, so a 600-pixel view can touch at
        // most 5 of them.
        QVERIFY(f.list->visibleRows().size() <= 5);

        f.heights = {60, 90, 120};
        f.list->setItemCount(3);
        // Shrinking to three items must bring the scroll position back to 0.
        QCOMPARE(f.list->verticalScrollBar()->value(), 0);
        QCOMPARE(f.shownIndices(), (QList<int>{0, 1, 2}));
        f.verifyRowsInView();
        // 16 + 60 + 8 + 90 + 8 + 120 + 16 = 318: the top and bottom margins, three heights and two
        // gaps.
        QCOMPARE(f.list->contentHeight(), 16 + 60 + 8 + 90 + 8 + 120 + 16);

        f.heights.clear();
        f.list->setItemCount(0);
        QVERIFY(f.list->visibleRows().isEmpty());
        QCOMPARE(f.list->verticalScrollBar()->maximum(), 0);
    }

    // Items appended after the ones shown bind only themselves; the rows in
    // view stay as they were and the new ones line up below the old.
    void appendingItemsBindsOnlyTheNewOnes()
    {
        MixedList f(30);
        QScrollBar *bar = f.list->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QList<int> inView = f.shownIndices();
        QWidget *lastRow = f.list->rowAt(29);
        for (int i = 30; i < 50; ++i)
            f.heights.append(40 + (i * 7 % 5) * 25);
        f.bound.clear();
        QSignalSpy shown(f.list.get(), &LazyListView::itemsChanged);

        // With 30 as the second argument, only indices from 30 on may be bound, and itemsChanged
        // is expected to report (30, 50).
        f.list->setItemCount(50, 30);
        const auto onlyNew = [&f] {
            return std::all_of(f.bound.begin(), f.bound.end(), [](int index) { return index >= 30; });
        };
        QVERIFY(onlyNew());
        QCOMPARE(f.shownIndices().mid(0, inView.size()), inView);
        // Item 29's row must stay the same widget, not be rebuilt.
        QCOMPARE(f.list->rowAt(29), lastRow);
        QCOMPARE(shown.takeFirst(), (QVariantList{30, 50}));
        for (int i = 1; i < 50; ++i)
            QCOMPARE(f.list->rowRect(i).top(), f.list->rowRect(i - 1).bottom() + 1 + 8);

        bar->setValue(bar->maximum());
        QCOMPARE(f.shownIndices().last(), 49);
        QVERIFY(onlyNew());
        f.verifyRowsInView();

        f.list->setItemCount(50);
        // A plain setItemCount is expected to report the whole range, starting from 0.
        QCOMPARE(shown.takeFirst(), (QVariantList{0, 50}));
    }

    // Cards with wrapped text grow when the list narrows.
    void rowsAreMeasuredAtTheListsWidth()
    {
        const QString text = QStringLiteral("Refund of two crates returned after the delivery was found short. ")
                                 .repeated(4);
        // This uses the default Geometry {}, with which the test expects a 12-pixel gap between
        // rows.
        LazyListView list({}, {.create = [](int, QWidget *parent) {
                                   auto *card = new QWidget(parent);
                                   auto *column = new QVBoxLayout(card);
                                   auto *label = new QLabel(card);
                                   label->setWordWrap(true);
                                   column->addWidget(label);
                                   return card;
                               },
                               .bind = [&text](QWidget *card, int) { card->findChild<QLabel *>()->setText(text); }});
        list.resize(700, 500);
        list.show();
        list.setItemCount(20);
        const int wide = list.rowAt(0)->height();
        list.resize(300, 500);
        // QTRY waits for the re-measure after the resize; word wrap makes the card taller at 300
        // pixels than at 700.
        QTRY_VERIFY(list.rowAt(0)->height() > wide);
        QCOMPARE(list.rowAt(1)->geometry().top(), list.rowAt(0)->geometry().bottom() + 1 + 12);
    }
};

TESOKA_TEST(LazyListViewTest);
#include "LazyListViewTest.moc"
