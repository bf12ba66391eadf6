/*
 * Tests the cash-book list holder and the category holder through CashflowFixture, which seeds
 * entries on a backend double and records each list query string. Reading a holder starts its
 * first load at once, so each test waits for that load before driving its own loads or writes.
 * Writes return an empty optional or false rather than throwing, and leave their failure in the
 * holder's state. A kept write is the exception: it stays out of the state and is read back from
 * lastWriteFailure.
 */
#include "CashflowFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "core/utils/Exceptions.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QSignalSpy>
#include <QTest>

using testing::await;

// The cash-book holders: the first load, reloads after writes, failures in
// the state, kept writes, and the latest load winning.
class CashflowNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aCreateWhileFilteredLeavesTheUnfilteredList()
    {
        CashflowFixture f;
        f.seed({{"description", "in"}, {"type", "in"}});
        f.seed({{"description", "out"}, {"type", "out"}});
        CashflowNotifier &holder = f.notifier();
        QVERIFY(holder.state().isLoading()); // starts loading at once
        // An explicit load replaces the list with the filtered result, so only the "out" entry is
        // shown.
        await(holder.loadCashflows({.type = QStringLiteral("out")}));
        QCOMPARE(f.listed(), QStringList{"out"});
        const auto created = await(holder.createCashflow(
            Json{{"type", "in"}, {"amount", 50}, {"payment_method", "cash"}, {"description", "new"}}));
        QVERIFY(created);
        QCOMPARE(created->description, std::optional<QString>(QStringLiteral("new")));
        // The create ignores the active "type=out" filter: a successful write reloads the whole
        // list, so both seeded entries and the new one appear.
        QCOMPARE(f.listed(), (QStringList{"in", "out", "new"}));
        // The recorded queries, in order: the first load with no filter, the explicit "out" load,
        // then the unfiltered reload after the create.
        QCOMPARE(f.listQueries(), (QStringList{QString(), "type=out", QString()}));
    }

    void aFailedWritePutsTheErrorInTheState()
    {
        CashflowFixture f;
        CashflowNotifier &holder = f.notifier();
        QTRY_VERIFY(!holder.state().isLoading());
        // The body has no amount, so the double rejects it; the holder turns the failure into an
        // empty optional instead of throwing.
        QCOMPARE(await(holder.createCashflow(Json{{"type", "in"}})), std::nullopt);
        QVERIFY(holder.state().hasError());
        QCOMPARE(errorText(holder.state().error()),
                 QStringLiteral("Exception: Failed to create cashflow: A valid amount is required."));
        QCOMPARE(f.listQueries().size(), 1); // no reload after a failure

        // Nothing was seeded, so there is no entry "404" to void, and the call gives false with
        // the failure text in the state.
        QVERIFY(!await(holder.voidCashflow(QStringLiteral("404"), QStringLiteral("why"))));
        QVERIFY(errorText(holder.state().error()).startsWith("Exception: Failed to void cashflow: "));
    }

    void theLatestStartedLoadSetsTheState()
    {
        CashflowFixture f;
        f.seed({{"description", "in"}, {"type", "in"}});
        f.seed({{"description", "out"}, {"type", "out"}});
        CashflowNotifier &holder = f.notifier();
        QTRY_VERIFY(!holder.state().isLoading());
        // The next list request is held by the double until released, so the "in" load below stays
        // pending.
        f.fx.backend.scriptOnce("GET", "/cashflow/", BackendReply::route().held());
        holder.loadCashflows({.type = QStringLiteral("in")});
        // Waits until the held request has reached the double, so the "out" load is surely started
        // after the "in" load.
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        await(holder.loadCashflows({.type = QStringLiteral("out")}));
        QCOMPARE(f.listed(), QStringList{"out"});
        // The spy is attached only after the "out" load has settled, so it counts only what the
        // late "in" answer causes.
        QSignalSpy changes(&holder, &ProviderHolder::changed);
        f.fx.backend.releaseHeldRequests(); // the "in" load answers last
        await(f.service().getCashflows()); // a later round trip: the released answer has been read
        // No change signal: the answer to the earlier-started load is dropped instead of
        // overwriting the newer "out" list.
        QCOMPARE(changes.count(), 0);
        QCOMPARE(f.listed(), QStringList{"out"});
        // The dropped answer does not leave the state loading either.
        QVERIFY(!holder.state().isLoading());
    }

    void aKeptWriteLeavesTheListAndSaysSo()
    {
        CashflowFixture f;
        // The local store and the offline queue must be set up for the shop, or a refused write
        // cannot be kept.
        ScopedStore store;
        DatabaseHelper::instance().initializeForShop(f.fx.shopId());
        OfflineQueueService::instance().initialize();
        const QString id = json::stringOr(f.seed({{"description", "kept"}}), "id");
        CashflowNotifier &holder = f.notifier();
        QTRY_VERIFY(!holder.state().isLoading());
        // From here every request fails to connect, so the void is kept in the queue instead of
        // reaching the backend.
        f.fx.backend.refuse();
        QVERIFY(!await(holder.voidCashflow(id, QStringLiteral("twice"))));
        // A kept write returns false but puts no error in the state, and it does not change the
        // list: the entry still shows.
        QVERIFY(!holder.state().hasError());
        QCOMPARE(f.listed(), QStringList{"kept"});
        try {
            // The kept failure is stored as an exception pointer; rethrowing it lets the test
            // check its kind.
            std::rethrow_exception(holder.lastWriteFailure());
        } catch (const AppException &failure) {
            QVERIFY(failure.isKeptWrite());
        }
    }

    void aRetryBuildsANewHolderThatLoadsEverything()
    {
        CashflowFixture f;
        CashflowNotifier *first = &f.notifier();
        await(first->loadCashflows({.type = QStringLiteral("in")}));
        // Recreating the provider builds a different holder, and its first load is unfiltered
        // again: the third recorded query is empty, not "type=in".
        CashflowNotifier *second = &f.fx.container.recreate(cashflowNotifierProvider);
        QVERIFY(second != first);
        QTRY_VERIFY(!second->state().isLoading());
        QCOMPARE(f.listQueries(), (QStringList{QString(), "type=in", QString()}));
    }

    void categoryWritesReloadEverythingAndRefetchTheFormLists()
    {
        CashflowFixture f;
        auto &income = f.fx.container.read(incomeCategoriesProvider);
        // The fixture's categories give 2 income entries and 3 in all, as the holder's count below
        // shows.
        QCOMPARE(await(income.future()).size(), 2);
        CashflowCategoryNotifier &holder = f.fx.container.read(cashflowCategoryNotifierProvider);
        QTRY_VERIFY(!holder.state().isLoading());
        QCOMPARE(holder.state().value().size(), 3);
        const auto created = await(holder.createCategory(
            Json{{"name", "Loan"}, {"type", "income"}, {"description", nullptr}, {"is_active", true}}));
        QVERIFY(created);
        // A category write reloads the full category list, 3 to 4, and the income list read
        // earlier is refetched as well, 2 to 3.
        QCOMPARE(holder.state().value().size(), 4);
        QCOMPARE(await(income.future()).size(), 3);
        QVERIFY(await(holder.updateCategory(created->id, Json{{"name", "Bank loan"}, {"type", "income"}})));
        QVERIFY(await(holder.deleteCategory(created->id)));
        // Deleting the new category brings the full list back to 3.
        QCOMPARE(holder.state().value().size(), 3);
        // No category "999" exists, so the delete gives false and leaves the failure text in the
        // state.
        QVERIFY(!await(holder.deleteCategory(QStringLiteral("999"))));
        QVERIFY(holder.state().hasError());
        QVERIFY(errorText(holder.state().error()).startsWith("Exception: Failed to delete cashflow category: "));
    }
};

TESOKA_TEST(CashflowNotifierTest);
#include "CashflowNotifierTest.moc"
