/*
 * Checks that AsyncNotifier, on invalidate and a successful refetch, frees the list it replaces on
 * a worker thread, and that a failed refetch keeps showing the old list. ThreadProbe copies record
 * in a shared Log how many were freed and on which thread. Using separate logs for the first and
 * second fetch shows which list was released. The lists hold exactly OffThread::releaseCount
 * probes, the length PagedListTest treats as long enough to be freed on a worker.
 */
#include "core/state/AsyncNotifier.h"
#include "core/utils/Exceptions.h"
#include "core/utils/OffThread.h"
#include "support/TestRunner.h"
#include "support/ThreadProbe.h"

#include <QTest>

namespace {

using Probes = QList<ThreadProbe>;

// The throw happens inside the coroutine, so the failure reaches the notifier through the awaited
// task. Otherwise it returns exactly releaseCount probes, all logging into the given log.
QCoro::Task<Probes> fetchProbes(std::shared_ptr<ThreadProbe::Log> log, bool fails)
{
    if (fails)
        throw AppException(QStringLiteral("Failed to load"));
    Probes probes;
    for (qsizetype i = 0; i < OffThread::releaseCount; ++i)
        probes.append(ThreadProbe(log));
    co_return probes;
}

} // namespace

// A holder that fetches a long list again frees the list it replaces on a
// worker thread; a failed fetch keeps showing it.
class AsyncNotifierReleaseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void replacedListIsFreedOnAWorker_data()
    {
        QTest::addColumn<bool>("refetchFails");
        QTest::newRow("fetched again") << false;
        QTest::newRow("fetch fails: the list stays") << true;
    }
    void replacedListIsFreedOnAWorker()
    {
        QFETCH(bool, refetchFails);
        auto first = std::make_shared<ThreadProbe::Log>();
        auto second = std::make_shared<ThreadProbe::Log>();
        int fetches = 0;
        // The counter marks the first call as the initial fetch. Every later call logs into the
        // second log and fails when refetchFails is set. The lambda captures locals by reference,
        // and they outlive the holder.
        AsyncNotifier<Probes> holder([&] {
            const bool again = ++fetches > 1;
            return fetchProbes(again ? second : first, again && refetchFails);
        });
        // Keeps the event loop running until the first fetch has settled.
        QTRY_VERIFY(!holder.value().isLoading());
        QCOMPARE(holder.value().value().size(), OffThread::releaseCount);

        // invalidate starts the refetch whose outcome the row selects.
        holder.invalidate();
        QTRY_VERIFY(!holder.value().isLoading());
        QCOMPARE(holder.value().hasError(), refetchFails);
        // Either way the shown list has releaseCount rows: the new one after success, or the kept
        // old one after failure.
        QCOMPARE(holder.value().value().size(), OffThread::releaseCount);
        if (refetchFails) {
            // The kept list is still shown, so none of its probes may be freed.
            QCOMPARE(first->freed(), 0);
        } else {
            // All first-fetch probes are freed, none of them on the test thread, while the newly
            // shown list stays intact.
            QTRY_COMPARE(first->freed(), int(OffThread::releaseCount));
            QVERIFY(first->freedOnlyOffThe(QThread::currentThread()));
            QCOMPARE(second->freed(), 0);
        }
    }
};

TESOKA_TEST(AsyncNotifierReleaseTest);
#include "AsyncNotifierReleaseTest.moc"
