/*
 * Tests CustomerListNotifier, read through customerListProvider, against the backend double. The
 * tests cover paging by 50, with hasMore set when a page comes back full, and searches capped at
 * 20 with no pages after them. They also check that the is_active filter carries into later pages
 * and that any reload, refresh or search drops it. Other tests check that the latest of
 * overlapping requests decides the rows, that failures keep the rows shown, and that local add,
 * update and remove leave the backend alone. The last two tests cover the derived credit, active
 * and single-customer providers, which cache until invalidated. Each test starts from a fresh
 * fixture, so no notifier state carries over between tests.
 */
#include "CustomerFixture.h"

#include "features/shared/providers/CustomerProviders.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// An already finished task, so the "active" branch of the start lambda can return a task like the
// other branches even though filterActive returns nothing.
QCoro::Task<> finished()
{
    co_return;
}

// Only id and name are set, which is all the local add and update calls need here.
CustomerModel customer(const QString &id, const QString &name)
{
    CustomerModel c;
    c.id = id;
    c.name = name;
    return c;
}

} // namespace

class CustomerListNotifierTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerFixture> m_fixture;

    CustomerFixture &f() { return *m_fixture; }
    CustomerListNotifier &list() { return f().container->read(customerListProvider); }
    // Counts every GET to the list path whatever its query, including searches.
    int listRequests() { return f().backend.requestCount("GET", "/customers/"); }

private Q_SLOTS:
    void init()
    {
        // A new fixture means a new container, so the notifier and the derived providers are
        // rebuilt for each test.
        m_fixture = std::make_unique<CustomerFixture>();
        QVERIFY(f().start());
    }

    void cleanup() { m_fixture.reset(); }

    // These rows sit on the page size of 50. With 49 stored the first page is short, so there is
    // no more; with 50 or 51 the page is full, so more may follow.
    void fullFirstPageMeansMore_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("hasMore");
        QTest::newRow("49") << 49 << false;
        QTest::newRow("50") << 50 << true;
        QTest::newRow("51") << 51 << true;
    }
    void fullFirstPageMeansMore()
    {
        QFETCH(int, stored);
        QFETCH(bool, hasMore);
        f().seed(stored);
        testing::await(list().loadCustomers());
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        // qMin covers the 51 case, where page 1 still holds only 50 rows.
        QCOMPARE(list().state().customers.size(), qMin(stored, 50));
        QCOMPARE(list().state().hasMore, hasMore);
        QVERIFY(!list().state().isLoading);

        // With hasMore false, loadMore sends nothing and the count stays at 1. With 50 stored it
        // still asks for page 2, which comes back empty.
        testing::await(list().loadMore());
        QCOMPARE(listRequests(), hasMore ? 2 : 1);
        if (hasMore)
            QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50"));
        // Only above 50 does page 2 carry rows. With 51 stored the list grows to 51 and ends with
        // "Customer 51".
        if (stored > 50) {
            QCOMPARE(list().state().customers.size(), stored);
            QCOMPARE(list().state().currentPage, 2);
            QCOMPARE(list().state().customers.last().name, QStringLiteral("Customer %1").arg(stored));
        }
    }

    void noPagesFollowASearch()
    {
        // 60 matches would fill several pages, yet the search asks for 20 and sets hasMore to
        // false.
        f().seed(60, QStringLiteral("Jan "));
        testing::await(list().loadCustomers());
        testing::await(list().search(QStringLiteral("jan")));
        QCOMPARE(f().lastListQuery(), QStringLiteral("search=jan&page_size=20"));
        QCOMPARE(list().state().customers.size(), 20);
        QVERIFY(!list().state().hasMore);

        // loadMore after a search sends no request, so the count stays at the two from the load
        // and the search.
        testing::await(list().loadMore());
        QCOMPARE(listRequests(), 2);
        QCOMPARE(list().state().customers.size(), 20);
    }

    void theActiveFilterHoldsForThePagesAfterIt()
    {
        // This gives 105 active rows, with the 5 inactive rows between them in the store. Page 1
        // and page 2 are both full at 50, so loadMore brings the total to 100 and none of the
        // inactive rows may appear.
        f().seed(55, QStringLiteral("Active "));
        f().seed(5, QStringLiteral("Gone "), Json{{"is_active", false}});
        f().seed(50, QStringLiteral("Later "));
        // filterActive cannot be awaited. It sets isLoading at once, so the test polls with QTRY
        // until the load ends.
        list().filterActive(true);
        QVERIFY(list().state().isLoading);
        QTRY_VERIFY(!list().state().isLoading);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50&is_active=true"));
        QVERIFY(list().state().hasMore);

        testing::await(list().loadMore());
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50&is_active=true"));
        const auto &customers = list().state().customers;
        QCOMPARE(customers.size(), 100);
        QVERIFY(!namesOf(customers).contains(QStringLiteral("Gone 1")));

        // Turning the filter off empties the rows at once and reloads page 1 without is_active,
        // and the following page leaves it off too.
        list().filterActive(false);
        QVERIFY(list().state().customers.isEmpty());
        QTRY_VERIFY(!list().state().isLoading);
        QCOMPARE(list().state().customers.size(), 50);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        testing::await(list().loadMore());
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50"));
    }

    // Each of the requests that replace the rows ends the filter.
    void replacingTheRowsEndsTheActiveFilter_data()
    {
        QTest::addColumn<QString>("replacement");
        QTest::newRow("reload") << "reload";
        QTest::newRow("refresh") << "refresh";
        QTest::newRow("search") << "search";
    }
    void replacingTheRowsEndsTheActiveFilter()
    {
        QFETCH(QString, replacement);
        // 120 rows, so a second page exists after a reload or a refresh.
        f().seed(120);
        list().filterActive(true);
        QTRY_VERIFY(!list().state().isLoading);
        if (replacement == QLatin1String("search"))
            testing::await(list().search(QString())); // an empty search is page 1 of all, with no pages after it
        else
            testing::await(list().loadCustomers(replacement == QLatin1String("refresh")));
        // Whichever call replaced the rows, is_active is gone from the query.
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50"));
        testing::await(list().loadMore());
        // A search leaves no page after it, so page 2 is checked only for reload and refresh.
        if (replacement != QLatin1String("search"))
            QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50"));
    }

    // In each row the earlier request is held by the double while the later one completes.
    // Released last, the earlier reply must not replace the later rows.
    void theLatestRequestForTheRowsWins_data()
    {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("later");
        QTest::newRow("search after search") << "search o" << "search ok";
        QTest::newRow("reload after search") << "search o" << "refresh";
        QTest::newRow("active filter after reload") << "refresh" << "active";
        QTest::newRow("search after a page") << "more" << "search ok";
    }
    void theLatestRequestForTheRowsWins()
    {
        QFETCH(QString, earlier);
        QFETCH(QString, later);
        // The two groups are seeded so that a search for "o", a search for "ok" and the active
        // filter each return a different set, which makes the earlier and later results
        // distinguishable.
        f().seed(55, QStringLiteral("Okafor "));
        f().seed(5, QStringLiteral("Omondi "), Json{{"is_active", false}});
        testing::await(list().loadCustomers());
        // Maps a row's text to a notifier call: "search x" searches for x, "more" loads the next
        // page, "active" turns the filter on, and anything else refreshes.
        const auto start = [this](const QString &request) -> QCoro::Task<> {
            if (request.startsWith(QLatin1String("search ")))
                return list().search(request.mid(7));
            if (request == QLatin1String("more"))
                return list().loadMore();
            if (request == QLatin1String("active")) {
                list().filterActive(true);
                return finished();
            }
            return list().loadCustomers(true);
        };

        // Only the next list request is held, which is the earlier one; the later request is
        // answered normally.
        f().backend.scriptOnce("GET", "/customers/", BackendReply::route().held());
        auto first = start(earlier);
        // Waits until the earlier request has reached the double and is held before the later one
        // starts.
        QTRY_COMPARE(f().backend.heldRequestCount(), 1);
        auto second = start(later);
        QTRY_VERIFY(!list().state().isLoading);
        // The later request's rows, captured before the held reply is released.
        const QStringList expected = namesOf(list().state().customers);
        QVERIFY(!expected.isEmpty());

        // The earlier reply now arrives last, yet the rows must still equal expected and isLoading
        // must stay off.
        f().backend.releaseHeldRequests();
        testing::await(std::move(first));
        testing::await(std::move(second));
        QCOMPARE(namesOf(list().state().customers), expected);
        QVERIFY(!list().state().isLoading);
    }

    void aSupersededFailureIsNotShown()
    {
        f().seed(2);
        // The search's 500 reply is held while a refresh completes. When the failure arrives
        // afterwards, no error may be set, and the refresh's 2 rows must stay.
        f().backend.scriptOnce("GET", "/customers/", BackendReply::json(500, {{"detail", "boom"}}).held());
        auto failing = list().search(QStringLiteral("x"));
        QTRY_COMPARE(f().backend.heldRequestCount(), 1);
        testing::await(list().loadCustomers(true));
        f().backend.releaseHeldRequests();
        testing::await(std::move(failing));
        QVERIFY(!list().state().error);
        QCOMPARE(list().state().customers.size(), 2);
    }

    void aRunningLoadBlocksOnlyAPlainReload()
    {
        f().seed(3);
        f().backend.scriptOnce("GET", "/customers/", BackendReply::route().held());
        auto first = list().loadCustomers();
        QTRY_COMPARE(f().backend.heldRequestCount(), 1);
        QVERIFY(list().state().isLoading);

        // A plain load while one is running returns without a request, so the count stays at 1.
        testing::await(list().loadCustomers());
        QCOMPARE(listRequests(), 1);

        // The local row is added, and then a refresh empties the rows at once and sends its own
        // request even though the first load is still held.
        list().addCustomer(customer("x", "Local"));
        auto refresh = list().loadCustomers(true);
        QVERIFY(list().state().customers.isEmpty());
        QVERIFY(list().state().isLoading);
        testing::await(std::move(refresh));
        QCOMPARE(listRequests(), 2);
        // Only the 3 backend rows remain, because the refresh replaced the locally added row.
        QCOMPARE(list().state().customers.size(), 3);

        // The first load finishing last neither changes the refresh's 3 rows nor leaves isLoading
        // set.
        f().backend.releaseHeldRequests();
        testing::await(std::move(first));
        QCOMPARE(list().state().customers.size(), 3);
        QVERIFY(!list().state().isLoading);
    }

    void aFailedPageKeepsTheListAndIsAskedForAgain()
    {
        // With 70 stored, page 1 takes 50 and page 2 holds the other 20.
        f().seed(70);
        testing::await(list().loadCustomers());
        f().backend.scriptOnce("GET", "/customers/", BackendReply::json(500, {{"detail", "boom"}}));
        testing::await(list().loadMore());
        QCOMPARE(list().state().error,
                 std::optional<QString>("Failed to load customers: Server error. Please try again later."));
        QCOMPARE(list().state().customers.size(), 50);
        // The failed page leaves currentPage at 1 and hasMore true, so the next loadMore asks for
        // page 2 again.
        QCOMPARE(list().state().currentPage, 1);
        QVERIFY(list().state().hasMore);
        QVERIFY(!list().state().isLoading);

        testing::await(list().loadMore());
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=2&page_size=50"));
        // 50 + 20 = 70 after the retry, and the success clears the error.
        QCOMPARE(list().state().customers.size(), 70);
        QVERIFY(!list().state().error);
    }

    void aFailedSearchKeepsTheCustomersShown()
    {
        f().seed(2);
        testing::await(list().loadCustomers());
        // A refused connection reads as no internet, under the search-specific prefix.
        f().backend.refuse();
        testing::await(list().search(QStringLiteral("x")));
        QCOMPARE(
            list().state().error,
            std::optional<QString>("Failed to search customers: No internet connection. Please check your network."));
        QCOMPARE(list().state().customers.size(), 2);
    }

    void localChangesPatchTheListInPlace()
    {
        f().seed(2);
        testing::await(list().loadCustomers());
        const QString first = list().state().customers[0].id;
        // The failed reload sets an error while keeping the 2 rows; the local changes below must
        // apply anyway.
        f().backend.refuse();
        testing::await(list().loadCustomers());
        QVERIFY(list().state().error);
        const int requests = f().backend.requests().size();

        // Removing an unknown id leaves the rows as they were but still clears the error.
        list().removeCustomer(QStringLiteral("no such id"));
        QVERIFY(!list().state().error);
        QCOMPARE(namesOf(list().state().customers), QStringList({"Customer 1", "Customer 2"}));

        // addCustomer puts the new row first, and updateCustomer replaces the row with the same id
        // in its place.
        list().addCustomer(customer("n", "New"));
        list().updateCustomer(customer(first, "Renamed"));
        QCOMPARE(namesOf(list().state().customers), QStringList({"New", "Renamed", "Customer 2"}));
        list().removeCustomer(first);
        QCOMPARE(namesOf(list().state().customers), QStringList({"New", "Customer 2"}));
        // None of the local changes sent a request.
        QCOMPARE(f().backend.requests().size(), requests);
    }

    void derivedValuesFetchOnceAndAgainWhenInvalidated()
    {
        // Two customers owe 100.00 and one owes nothing. The credit provider queries
        // current_credit__gt=0 with is_active=true and gets only the two.
        f().seed(2, QStringLiteral("Owes "), Json{{"current_credit", "100.00"}});
        f().seed(1, QStringLiteral("Clear "));
        auto &credit = f().container->read(customersWithCreditProvider);
        QCOMPARE(namesOf(testing::await(credit.future())), QStringList({"Owes 1", "Owes 2"}));
        QCOMPARE(f().lastListQuery(), QStringLiteral("current_credit__gt=0&is_active=true"));

        // The active provider fetches page 1 with is_active and gets all 3. Reading it again
        // returns the same object and sends no request, so the list count stays at 2.
        auto &active = f().container->read(activeCustomersProvider);
        QCOMPARE(testing::await(active.future()).size(), 3);
        QCOMPARE(f().lastListQuery(), QStringLiteral("page=1&page_size=50&is_active=true"));
        QCOMPARE(&f().container->read(activeCustomersProvider), &active);
        QCOMPARE(listRequests(), 2);

        const QString id = json::displayText(f().customers->items().front()["id"]);
        auto &one = f().container->read(customerProvider, id);
        QCOMPARE(testing::await(one.future()).name, QStringLiteral("Owes 1"));
        // The name is changed in the store directly. The cached future keeps the old name until
        // invalidate, after which a second GET for the id returns the new one.
        f().customers->update(id, Json{{"name", "Paid up"}}, true);
        QCOMPARE(testing::await(one.future()).name, QStringLiteral("Owes 1"));
        f().container->invalidate(customerProvider, id);
        QCOMPARE(testing::await(one.future()).name, QStringLiteral("Paid up"));
        QCOMPARE(f().backend.requestCount("GET", "/customers/" + id + "/"), 2);
    }

    void derivedValueHoldsTheServiceFailure()
    {
        // An id the store doesn't have, so the future fails with the single-customer "load" text
        // and the held value carries the error.
        auto &missing = f().container->read(customerProvider, QStringLiteral("404"));
        QCOMPARE(failureText(missing.future()), QStringLiteral("Failed to load customer: Resource not found."));
        QVERIFY(missing.value().hasError());
    }
};

TESOKA_TEST(CustomerListNotifierTest);
#include "CustomerListNotifierTest.moc"
