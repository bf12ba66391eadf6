/*
 * Checks how the provider container builds, shares, overrides and drops holders, and what states
 * an AsyncNotifier reports as it is invalidated, refetched or fails. Holders are built on the
 * first read, once per provider or once per family argument. Holders scoped to ShopData go when
 * dropShopData is called. The counters at namespace level (builtCounters, builtShopCounters,
 * fetches) outlive single tests, so each test that compares one resets it first. The async cases
 * turn the Qt event loop through testing::await, QTRY_* and qWait, so that timers and coroutines
 * can finish.
 */
#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "support/Await.h"
#include "support/TestRunner.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace {

// Notifier state is a plain value; increment builds a new Counter from the current one and passes
// it to setState.
struct Counter
{
    int value = 0;
};

class CounterNotifier : public StateNotifier<Counter>
{
public:
    // Goes through setState, so holders watching this notifier see a change on each call;
    // aDroppedShopHolderTellsItsWatchersNothing relies on that for the App holder.
    void increment() { setState(Counter{state().value + 1}); }
};

// Counts runs of counterProvider's factory, so a test can tell whether read() built a new holder
// or returned the one it already had.
int builtCounters = 0;
const Provider<CounterNotifier> counterProvider("counterProvider", [](ProviderContainer &) {
    ++builtCounters;
    return std::make_unique<CounterNotifier>();
});

// The family argument is the starting value: key 5 runs increment five times, so the holder starts
// at 5.
const ProviderFamily<CounterNotifier, int> counterFamily("counterFamily", [](ProviderContainer &, const int &start) {
    auto notifier = std::make_unique<CounterNotifier>();
    for (int i = 0; i < start; ++i)
        notifier->increment();
    return notifier;
});

// Kept apart from builtCounters so that rebuilds after dropShopData are counted for the
// shop-scoped provider alone.
int builtShopCounters = 0;
const Provider<CounterNotifier> shopCounterProvider(
    "shopCounterProvider",
    [](ProviderContainer &) {
        ++builtShopCounters;
        return std::make_unique<CounterNotifier>();
    },
    ProviderScope::ShopData);

// Shop-scoped like shopCounterProvider, so dropShopData also removes every argument's holder; a
// later read rebuilds it from its start value.
const ProviderFamily<CounterNotifier, int> shopCounterFamily(
    "shopCounterFamily",
    [](ProviderContainer &, const int &start) {
        auto notifier = std::make_unique<CounterNotifier>();
        for (int i = 0; i < start; ++i)
            notifier->increment();
        return notifier;
    },
    ProviderScope::ShopData);

// Each fetch answers after its own delay with a value counting the fetches.
int fetches = 0;
// The fetch number is taken before the wait, so numbers follow start order and not finish order. A
// fetch started second with an 80 ms delay gets 2, and one started third with a 10 ms delay gets
// 3, although the third one answers first.
QCoro::Task<int> delayedFetch(int delayMs)
{
    const int mine = ++fetches;
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(delayMs);
    co_await timer;
    co_return mine;
}

// Rethrows the stored exception to reach its text; only errors derived from std::exception are
// caught here.
QString messageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// Fails at once with "first"; every later fetch answers on the next turn of
// the event loop with 7, or fails with "second" when failAgain is set.
QCoro::Task<int> failFirstThenAnswer(int &calls, bool failAgain)
{
    // The first call throws before the coroutine ever suspends, so the holder already shows the
    // error right after read() returns, as errorIsKeptWhileRefetchingUntilTheAnswer checks at
    // once.
    if (++calls == 1)
        throw std::runtime_error("first");
    QTimer timer;
    timer.setSingleShot(true);
    // A zero-delay timer still needs a turn of the event loop, which leaves the test a window to
    // see the retrying state before the answer lands.
    timer.start(0);
    co_await timer;
    if (failAgain)
        throw std::runtime_error("second");
    co_return 7;
}

} // namespace

class ProviderContainerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Two reads with only one factory run show that read() returns the same holder, so the
    // increment made through the first read is seen by the second.
    void holderIsBuiltOnceAndShared()
    {
        builtCounters = 0;
        ProviderContainer container;
        container.read(counterProvider).increment();
        QCOMPARE(container.read(counterProvider).state().value, 1);
        QCOMPARE(builtCounters, 1);
    }

    // Keys 2 and 5 get separate holders: incrementing key 2 takes it to 3 and leaves key 5 at its
    // own value.
    void familyKeepsOneHolderPerArgument()
    {
        ProviderContainer container;
        QCOMPARE(container.read(counterFamily, 2).state().value, 2);
        QCOMPARE(container.read(counterFamily, 5).state().value, 5);
        container.read(counterFamily, 2).increment();
        QCOMPARE(container.read(counterFamily, 2).state().value, 3);
    }

    // The override is set before the first read, so the holder comes from the override's factory
    // (value 2) and not from the default one, which starts at 0.
    void overrideReplacesTheFactory()
    {
        ProviderContainer container;
        container.overrideWith(counterProvider, [](ProviderContainer &) {
            auto notifier = std::make_unique<CounterNotifier>();
            notifier->increment();
            notifier->increment();
            return notifier;
        });
        QCOMPARE(container.read(counterProvider).state().value, 2);
    }

    // After the drop, the App-scoped holder keeps its 1. The shop provider is absent until it is
    // read again, and that read rebuilds it at 0, the second factory run. The family holder for
    // key 3 comes back at 3, not 4. The old object is destroyed only once the event loop turns.
    void droppingShopDataRebuildsOnlyShopHolders()
    {
        builtShopCounters = 0;
        ProviderContainer container;
        container.read(counterProvider).increment();
        container.read(shopCounterProvider).increment();
        container.read(shopCounterFamily, 3).increment();
        // QPointer becomes null when the QObject it points to is destroyed, which lets the test
        // see the moment the dropped holder is gone.
        QPointer<CounterNotifier> dropped = &container.read(shopCounterProvider);

        container.dropShopData();

        QCOMPARE(container.read(counterProvider).state().value, 1);
        QVERIFY(!container.exists(shopCounterProvider));
        QCOMPARE(container.read(shopCounterProvider).state().value, 0);
        QCOMPARE(builtShopCounters, 2);
        QCOMPARE(container.read(shopCounterFamily, 3).state().value, 3);
        // A page still watching the dropped holder may read it until the loop turns.
        QVERIFY(dropped);
        QCOMPARE(dropped->state().value, 1);
        QTRY_VERIFY(!dropped);
    }

    // A page told of a change of a dropped holder would read the container
    // again and build the holder anew for a session that has ended.
    void aDroppedShopHolderTellsItsWatchersNothing()
    {
        ProviderContainer container;
        CounterNotifier &shop = container.read(shopCounterProvider);
        CounterNotifier &app = container.read(counterProvider);
        int rereads = 0;
        // If the dropped holder still signalled, this watcher would read the container and build
        // the shop holder again; a count of 1 and exists() being false show that it did not.
        const auto reread = [&] {
            ++rereads;
            container.read(shopCounterProvider);
        };
        QObject::connect(&shop, &ProviderHolder::changed, reread);
        QObject::connect(&app, &ProviderHolder::changed, [&] { ++rereads; });

        container.dropShopData();
        shop.increment();
        app.increment();

        QCOMPARE(rereads, 1); // the App holder's watcher only
        QVERIFY(!container.exists(shopCounterProvider));
    }

    // Fetch 1 answers after 50 ms. Invalidating with an 80 ms delay starts fetch 2, and the holder
    // keeps 1 while it refreshes. A second invalidate with 10 ms starts fetch 3, which resolves
    // the future with 3. The 100 ms wait lets fetch 2 finish late, and the value still reads 3, so
    // the answer of the overtaken fetch is dropped.
    void invalidateKeepsOldValueAndLatestFetchWins()
    {
        fetches = 0;
        int nextDelay = 50;
        // Both lambdas capture nextDelay by reference, so each fetch uses the delay set just
        // before its invalidate.
        const Provider<AsyncNotifier<int>> numberProvider("numberProvider", [&](ProviderContainer &) {
            return std::make_unique<AsyncNotifier<int>>([&] { return delayedFetch(nextDelay); });
        });
        ProviderContainer container;
        auto &holder = container.read(numberProvider);
        QVERIFY(holder.value().isLoading());
        QCOMPARE(testing::await(holder.future()), 1);

        nextDelay = 80; // the slower fetch starts first and must not win
        container.invalidate(numberProvider);
        QVERIFY(holder.value().isRefreshing());
        QCOMPARE(holder.value().value(), 1);
        nextDelay = 10;
        container.invalidate(numberProvider);
        QCOMPARE(testing::await(holder.future()), 3);
        QTest::qWait(100);
        QCOMPARE(holder.value().value(), 3);
    }

    void failedFetchKeepsTheError()
    {
        // The unreachable co_return makes the lambda a coroutine; the throw then becomes the
        // task's stored error instead of escaping the factory.
        const Provider<AsyncNotifier<int>> failing("failing", [](ProviderContainer &) {
            return std::make_unique<AsyncNotifier<int>>([]() -> QCoro::Task<int> {
                throw std::runtime_error("boom");
                co_return 0;
            });
        });
        ProviderContainer container;
        auto &holder = container.read(failing);
        // QTRY_VERIFY polls while the event loop runs; once the error is held, awaiting the future
        // rethrows it.
        QTRY_VERIFY(holder.value().hasError());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, testing::await(holder.future()));
    }

    void errorIsKeptWhileRefetchingUntilTheAnswer_data()
    {
        // One row ends the refetch with data, the other with a new error; both must clear the
        // retrying flag.
        QTest::addColumn<bool>("failAgain");
        QTest::newRow("answer is data") << false;
        QTest::newRow("answer is a new error") << true;
    }

    // While a refetch after a failure runs, the holder reports loading and retrying. hasError() is
    // false, yet error() still gives the earlier "first", so the last error stays readable until
    // the answer. Data then clears the error, and a new failure replaces it with "second".
    void errorIsKeptWhileRefetchingUntilTheAnswer()
    {
        QFETCH(bool, failAgain);
        int calls = 0;
        const Provider<AsyncNotifier<int>> retried("retried", [&](ProviderContainer &) {
            return std::make_unique<AsyncNotifier<int>>([&] { return failFirstThenAnswer(calls, failAgain); });
        });
        ProviderContainer container;
        auto &holder = container.read(retried);
        QVERIFY(holder.value().hasError());

        container.invalidate(retried);
        QVERIFY(holder.value().isLoading());
        QVERIFY(holder.value().isRetrying());
        QVERIFY(!holder.value().hasError());
        QCOMPARE(messageOf(holder.value().error()), QStringLiteral("first"));

        // The await rethrows when the refetch fails, so the try branch covers the data row and the
        // catch branch covers the failAgain row.
        try {
            QCOMPARE(testing::await(holder.future()), 7);
            QVERIFY(!failAgain);
            QVERIFY(!holder.value().error());
        } catch (const std::runtime_error &) {
            QVERIFY(failAgain);
            QVERIFY(holder.value().hasError());
            QCOMPARE(messageOf(holder.value().error()), QStringLiteral("second"));
        }
        QVERIFY(!holder.value().isRetrying());
    }

    // Fetch 1 answers 1, fetch 2 fails with "second", and fetch 3 suspends once and then answers
    // 3. During fetch 3 the holder is refreshing with the old value 1 and retrying with the error
    // "second" at the same time.
    void retryKeepsBothTheEarlierDataAndTheError()
    {
        int calls = 0;
        const Provider<AsyncNotifier<int>> counted("counted", [&](ProviderContainer &) {
            return std::make_unique<AsyncNotifier<int>>([&]() -> QCoro::Task<int> {
                const int mine = ++calls;
                if (mine == 2)
                    throw std::runtime_error("second");
                // The zero sleep keeps fetch 3 pending past invalidate(), so the mixed state can
                // be checked before it answers.
                if (mine == 3)
                    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
                co_return mine;
            });
        });
        ProviderContainer container;
        auto &holder = container.read(counted);
        container.invalidate(counted);
        QVERIFY(holder.value().hasError());

        container.invalidate(counted);
        QVERIFY(holder.value().isRefreshing());
        QVERIFY(holder.value().isRetrying());
        QCOMPARE(holder.value().value(), 1);
        QCOMPARE(messageOf(holder.value().error()), QStringLiteral("second"));
        QCOMPARE(testing::await(holder.future()), 3);
    }
};

TESOKA_TEST(ProviderContainerTest);
#include "ProviderContainerTest.moc"
