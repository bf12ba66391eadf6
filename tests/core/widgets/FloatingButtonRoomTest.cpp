/*
 * These tests check that FloatingButtonRoom keeps the end of a scrolled page clear of a column
 * floating over it. The room is tried two ways: reserved in a LazyListView, and added as the last
 * widget of a scrolled layout. FloatingPage builds the whole window, an AdaptiveScaffold holding
 * the page and the floating column, and shows it at 640 x 400. Each test waits for exposure, then
 * polls floating_cover::atEnd for the last row or reads the list's margins while parts of the
 * column are shown or hidden.
 */
#include "core/widgets/AdaptiveScaffold.h"
#include "core/widgets/FloatingButtonRoom.h"
#include "core/widgets/LazyListView.h"
#include "support/FloatingCover.h"
#include "support/TestRunner.h"

#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>

namespace {

constexpr int rowCount = 30;
constexpr int rowHeight = 60;

// A fixed height makes each block's size in a layout exactly known.
QWidget *block(int height, QWidget *parent = nullptr)
{
    auto *widget = new QWidget(parent);
    widget->setFixedHeight(height);
    return widget;
}

// A 640 x 400 page of 30 rows, the last one named "lastRow", under a column
// floating at its foot: an 80-pixel notice, hidden at first, over a button.
// The rows are a lazy list or a scrolled column.
struct FloatingPage
{
    // The column is built before either page kind, so it can be handed to the room.
    explicit FloatingPage(bool lazy)
    {
        column = new QWidget;
        auto *stack = new QVBoxLayout(column);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        notice = block(80, column);
        notice->setFixedWidth(240);
        notice->hide();
        stack->addWidget(notice);
        auto *button = block(48, column);
        button->setFixedWidth(160);
        // The button sits right-aligned at its fixed 160-pixel width, under the 240-pixel notice.
        stack->addWidget(button, 0, Qt::AlignRight);

        if (lazy) {
            auto *list = new LazyListView(
                {.estimatedRowHeight = rowHeight, .spacing = 8, .margins = {16, 16, 16, 16}},
                {.create = [](int, QWidget *parent) { return block(rowHeight, parent); },
                 .bind = [](QWidget *row, int index) {
                     // Rows are reused across binds, so every index other than 29 clears the name,
                     // and a reused widget never keeps "lastRow".
                     row->setObjectName(index == rowCount - 1 ? QStringLiteral("lastRow") : QString());
                 }});
            list->setItemCount(rowCount);
            // In the lazy case the room is reserved on the list itself rather than added as a row.
            FloatingButtonRoom::reserveIn(list, column);
            page = list;
        } else {
            auto *scroll = new QScrollArea;
            scroll->setWidgetResizable(true);
            auto *content = new QWidget;
            auto *rows = new QVBoxLayout(content);
            rows->setContentsMargins(16, 16, 16, 16);
            rows->setSpacing(8);
            for (int i = 0; i < rowCount; ++i)
                rows->addWidget(block(rowHeight));
            rows->itemAt(rowCount - 1)->widget()->setObjectName(QStringLiteral("lastRow"));
            // In the scrolled case the room is a widget after the last row, so the content grows
            // by the room it takes.
            rows->addWidget(new FloatingButtonRoom(column));
            scroll->setWidget(content);
            page = scroll;
        }
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new AdaptiveScaffold(nullptr, page, column));
        window.resize(640, 400);
        window.show();
    }

    // This passes the page, the last row's name and the column to floating_cover::atEnd; the tests
    // expect it to return an empty string.
    QString lastRowAtEnd() { return floating_cover::atEnd(page, QStringLiteral("lastRow"), column); }

    QWidget window;
    QWidget *column = nullptr;
    QWidget *notice = nullptr;
    QAbstractScrollArea *page = nullptr;
};

} // namespace

class FloatingButtonRoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theLastRowScrollsClearAsTheFloatingColumnGrows_data()
    {
        QTest::addColumn<bool>("lazy");
        QTest::newRow("lazy list") << true;
        QTest::newRow("scrolled column") << false;
    }

    void theLastRowScrollsClearAsTheFloatingColumnGrows()
    {
        QFETCH(bool, lazy);
        FloatingPage f(lazy);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QTRY_COMPARE(f.lastRowAtEnd(), QString());

        f.notice->show();
        // With the notice shown, the column is 80 + 8 + 48 = 136 pixels tall, and the last row
        // must still come clear.
        QTRY_COMPARE(f.column->height(), 80 + 8 + 48);
        QTRY_COMPARE(f.lastRowAtEnd(), QString());
    }

    void aHiddenColumnTakesNoRoom()
    {
        FloatingPage f(true);
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        auto *list = static_cast<LazyListView *>(f.page);
        // The expected bottom margin is 16 + 16 + 48 = 80, with only the button counted because
        // the notice starts hidden.
        QTRY_COMPARE(list->margins().bottom(), 16 + 16 + 48);
        f.column->hide();
        // Hiding the column must return the margin to the list's bare 16 at once, with no waiting.
        QCOMPARE(list->margins().bottom(), 16);
        f.column->show();
        QCOMPARE(list->margins().bottom(), 16 + 16 + 48);
    }
};

TESOKA_TEST(FloatingButtonRoomTest);
#include "FloatingButtonRoomTest.moc"
