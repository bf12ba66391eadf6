#include "core/state/PagedList.h"
#include "support/TestRunner.h"
#include "support/ThreadProbe.h"

#include <QTest>

#include <optional>

namespace {

QStringList rowsOf(const PagedList<QString> &list)
{
    return QStringList(list.begin(), list.end());
}

} // namespace

class PagedListTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The last view of a long store going on the UI thread hands its rows to
    // a worker to free; a short one is freed at once.
    void aLongStoreIsFreedOnAWorker_data()
    {
        QTest::addColumn<qsizetype>("rows");
        QTest::addColumn<bool>("onAWorker");
        QTest::newRow("long") << OffThread::releaseCount << true;
        QTest::newRow("short") << OffThread::releaseCount - 1 << false;
    }
    void aLongStoreIsFreedOnAWorker()
    {
        QFETCH(qsizetype, rows);
        QFETCH(bool, onAWorker);
        auto log = std::make_shared<ThreadProbe::Log>();
        std::optional<PagedList<ThreadProbe>> list;
        {
            QList<ThreadProbe> page;
            for (qsizetype i = 0; i < rows; ++i)
                page.append(ThreadProbe(log));
            list = PagedList<ThreadProbe>().appended(page);
        }
        const int freedHere = log->freedOnCreator(); // the page's own copies
        list.reset();
        QTRY_COMPARE(log->freed(), int(2 * rows));
        QCOMPARE(log->freedOnCreator(), onAWorker ? freedHere : freedHere + int(rows));
    }

    // The next state's rows are the held ones, where they were, plus the
    // page; the state before keeps seeing its own rows.
    void appendingAPageKeepsTheHeldRowsInPlace()
    {
        const PagedList<QString> first(QStringList{"a", "b"});
        const QString *heldRow = &first.at(0);
        const PagedList<QString> second = first.appended({"c", "d"});

        QCOMPARE(rowsOf(second), (QStringList{"a", "b", "c", "d"}));
        QCOMPARE(&second.at(0), heldRow);
        QCOMPARE(rowsOf(first), (QStringList{"a", "b"}));
        QVERIFY(second.extends(first));
        QCOMPARE(second.sharedRowsWith(first), 2);
        QVERIFY(!first.extends(second));
    }

    // Appending to a state that is no longer the newest must not write over
    // the rows a newer state appended.
    void appendingToAnEarlierStateLeavesTheNewerOneAlone()
    {
        const PagedList<QString> first(QStringList{"a"});
        const PagedList<QString> newer = first.appended({"b"});
        const PagedList<QString> other = first.appended({"x", "y"});

        QCOMPARE(rowsOf(newer), (QStringList{"a", "b"}));
        QCOMPARE(rowsOf(other), (QStringList{"a", "x", "y"}));
        QVERIFY(!other.extends(first));
        QCOMPARE(other.sharedRowsWith(newer), 0);
    }

    // A list made from rows (a first page, a search, an edit) shares nothing
    // with what was shown before, even with the same rows.
    void aReplacedListSharesNoRows()
    {
        const PagedList<QString> shown(QStringList{"a", "b"});
        const PagedList<QString> reloaded(shown.toList());
        QCOMPARE(reloaded.sharedRowsWith(shown), 0);
        QCOMPARE(PagedList<QString>().sharedRowsWith(PagedList<QString>()), 0);
        QCOMPARE(rowsOf(PagedList<QString>().appended({"a"})), QStringList{"a"});
        QVERIFY(PagedList<QString>().isEmpty());
    }
};

TESOKA_TEST(PagedListTest);
#include "PagedListTest.moc"
