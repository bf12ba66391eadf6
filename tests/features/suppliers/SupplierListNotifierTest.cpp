/*
 * Tests of the supplier list notifier over SupplierFixture's backend double. Each test builds a
 * fresh fixture, drives loads or writes through the notifier read from the provider container, and
 * checks its state along with the GET "/suppliers/" queries the double recorded. Held replies
 * (scriptOnce with a held route, then releaseHeldRequests) let a test look at the state while a
 * request is in flight, and decide which of two overlapping loads answers last. Raw or detail
 * replies make the double answer with malformed or refused data; the debug log line this causes is
 * declared ignored before the call that emits it.
 */
#include "SupplierFixture.h"

#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

namespace {

// Gives "<no list>" when the state holds no value (loading or error), so a QCOMPARE against names
// fails with readable output instead of calling value() on an empty state.
QStringList shownNames(const SupplierListValue &value)
{
    return value.hasValue() ? namesOf(value.value()) : QStringList{"<no list>"};
}

} // namespace

class SupplierListNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Building the notifier alone asks the backend nothing: it starts loading with no value, and
    // the GET count stays 0 until loadSuppliers is called.
    void startsLoadingWithoutARequest()
    {
        SupplierFixture fx;
        const SupplierListValue &value = fx.list().state();
        QVERIFY(value.isLoading());
        QVERIFY(!value.hasValue());
        QCOMPARE(fx.net.backend.requestCount("GET", "/suppliers/"), 0);
    }

    // A reload drops the list it held: while the second GET is held, the state is loading with no
    // value, so the earlier two names are not kept under the new filter. After the release the
    // state is Data and the query carries only is_active=true.
    void aLoadDropsTheListItHeld()
    {
        SupplierFixture fx;
        fx.seed(2);
        auto &list = fx.list();
        testing::await(list.loadSuppliers());
        QCOMPARE(shownNames(list.state()), QStringList({"Supplier 1", "Supplier 2"}));

        fx.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::route().held());
        auto reload = list.loadSuppliers({.isActive = true});
        // QTRY waits for the held request to reach the double, because loadSuppliers only starts
        // the request and returns a task.
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
        QVERIFY(list.state().isLoading());
        QVERIFY(!list.state().hasValue());

        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(reload));
        QCOMPARE(list.state().status(), SupplierListValue::Status::Data);
        QCOMPARE(fx.lastListQuery(), QStringLiteral("is_active=true"));
    }

    // In each row, active -1 leaves isActive unset, and 0 or 1 give false or true. A null search
    // is unset, while an empty search is set but sends no search key, as the "empty search" row's
    // empty query shows.
    void loadFilters_data()
    {
        QTest::addColumn<int>("active"); // -1: not given
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        const QString none;
        QTest::newRow("none") << -1 << none << "";
        QTest::newRow("empty search") << -1 << "" << "";
        QTest::newRow("inactive") << 0 << none << "is_active=false";
        QTest::newRow("search") << -1 << "grain" << "search=grain";
    }
    void loadFilters()
    {
        QFETCH(int, active);
        QFETCH(QString, search);
        QFETCH(QString, query);
        SupplierFixture fx;
        // Worked row "inactive": active 0 gives optional(false), and the null search gives
        // nullopt, so the only query item is "is_active=false".
        testing::await(fx.list().loadSuppliers(
            {.isActive = active < 0 ? std::nullopt : std::optional<bool>(active == 1),
             .search = search.isNull() ? std::nullopt : std::optional(search)}));
        QCOMPARE(fx.lastListQuery(), query);
    }

    // A 200 reply whose is_active is text fails to parse. The notifier moves from its earlier data
    // to an error state with no value, and that error maps to the user text "Invalid data format
    // received.".
    void aFailedLoadIsTheErrorState()
    {
        SupplierFixture fx;
        fx.seed(1);
        auto &list = fx.list();
        testing::await(list.loadSuppliers());
        fx.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::raw(200, R"({"results":[{"name":"A","is_active":"yes"}]})"));
        // Must come before the load, because the service logs the failure with qDebug during that
        // call; QTest also fails the test if the expected message never appears.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SupplierService\\.getSuppliers error: "));
        testing::await(list.loadSuppliers());
        QVERIFY(list.state().hasError());
        QVERIFY(!list.state().hasValue());
        QCOMPARE(getErrorMessage(list.state().error()), QStringLiteral("Invalid data format received."));
    }

    // Two loads overlap. The first (inactive only) is held; the second (active only) completes and
    // shows "Supplier 1". When the first answer arrives later it is discarded, so the state keeps
    // the latest load's list and is no longer loading.
    void theLatestLoadStartedDecides()
    {
        SupplierFixture fx;
        fx.seed(1);
        // Names count from the store size, so this second seed adds "Supplier 2", marked inactive.
        fx.seed(1, Json{{"is_active", false}});
        auto &list = fx.list();
        fx.net.backend.scriptOnce("GET", "/suppliers/", BackendReply::route().held());
        auto slow = list.loadSuppliers({.isActive = false});
        QTRY_COMPARE(fx.net.backend.heldRequestCount(), 1);
        testing::await(list.loadSuppliers({.isActive = true}));
        QCOMPARE(shownNames(list.state()), QStringList({"Supplier 1"}));

        // The earlier load answers last: its list is dropped.
        fx.net.backend.releaseHeldRequests();
        testing::await(std::move(slow));
        QVERIFY(!list.state().isLoading());
        QCOMPARE(shownNames(list.state()), QStringList({"Supplier 1"}));
    }

    // Each write through the notifier ends in a full, unfiltered reload. The expected names are
    // therefore the whole book, not the filtered view loaded before the write.
    void changesReloadTheWholeList_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("create") << "create" << QStringList{"Supplier 1", "Supplier 2", "Nile Traders"};
        QTest::newRow("update") << "update" << QStringList{"Renamed", "Supplier 2"};
        QTest::newRow("toggle") << "toggle" << QStringList{"Supplier 1", "Supplier 2"};
        QTest::newRow("delete") << "delete" << QStringList{"Supplier 2"};
    }
    void changesReloadTheWholeList()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, names);
        SupplierFixture fx;
        fx.seed(1);
        fx.seed(1, Json{{"is_active", false}});
        auto &list = fx.list();
        // The first load filters to inactive suppliers matching "Supplier". A reload that kept
        // these filters would send a query, but the test expects an empty one.
        testing::await(list.loadSuppliers({.isActive = false, .search = QStringLiteral("Supplier")}));
        // Id of "Supplier 1", taken as text whatever JSON kind the store gave it.
        const QString id = json::displayText(fx.suppliers->items().front()["id"]);

        if (operation == "create")
            testing::await(list.createSupplier(Json{{"name", "Nile Traders"}}));
        else if (operation == "update")
            testing::await(list.updateSupplier(id, Json{{"name", "Renamed"}}));
        else if (operation == "toggle")
            testing::await(list.toggleStatus(id));
        else
            testing::await(list.deleteSupplier(id));

        // Worked case "delete": the store then holds only "Supplier 2", and the unfiltered reload
        // returns it even though it is inactive.
        QCOMPARE(fx.lastListQuery(), QString());
        QCOMPARE(list.state().status(), SupplierListValue::Status::Data);
        QCOMPARE(shownNames(list.state()), names);
    }

    // A refused delete raises to the caller with the backend's detail text and triggers no reload.
    // The GET count stays at the one first load, and the shown list is unchanged.
    void aFailedChangeReloadsNothing()
    {
        SupplierFixture fx;
        fx.seed(1);
        auto &list = fx.list();
        testing::await(list.loadSuppliers());
        fx.net.backend.scriptOnce("DELETE", "/suppliers/:id/", BackendReply::detail(400, "Supplier has purchases."));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SupplierService\\.deleteSupplier error: "));
        QCOMPARE(failureText(list.deleteSupplier(QStringLiteral("1"))), QStringLiteral("Supplier has purchases."));
        QCOMPARE(fx.net.backend.requestCount("GET", "/suppliers/"), 1);
        QCOMPARE(shownNames(list.state()), QStringList({"Supplier 1"}));
    }

    // The balance provider caches its result. Reading suppliersWithBalanceProvider again returns
    // the same notifier with its first result, and sends no second request, although the store now
    // holds another owed supplier.
    void balancesAreKeptUntilASupplierWrite()
    {
        SupplierFixture fx;
        fx.suppliers->add(Json{{"name", "Owed"}, {"balance", "300.00"}});
        auto &owed = fx.net.container.read(suppliersWithBalanceProvider);
        QCOMPARE(namesOf(testing::await(owed.future())), QStringList({"Owed"}));

        fx.suppliers->add(Json{{"name", "Owed later"}, {"balance", "10.00"}}); // nothing here tells of it
        auto &again = fx.net.container.read(suppliersWithBalanceProvider);
        QCOMPARE(&again, &owed);
        QCOMPARE(namesOf(again.value().value()), QStringList({"Owed"}));
        QCOMPARE(fx.net.backend.requestCount("GET", "/suppliers/with_balance/"), 1);

        // A create through the list notifier makes the balance provider fetch again. QTRY is used
        // because that fetch may finish after the create's own await returns.
        testing::await(fx.list().createSupplier(Json{{"name", "New"}}));
        QTRY_COMPARE(fx.net.backend.requestCount("GET", "/suppliers/with_balance/"), 2);
        // valueOrNull with an empty-list fallback keeps the comparison valid while the refetch is
        // still loading.
        QTRY_COMPARE(namesOf(again.value().valueOrNull().value_or(QList<SupplierModel>())), QStringList({"Owed", "Owed later"}));
    }
};

TESOKA_TEST(SupplierListNotifierTest);
#include "SupplierListNotifierTest.moc"
