/*
 * Tests the shared product list against the backend double kept by CatalogueFixture, covering
 * paging, stored filters, overlapping reloads, failures, local edits and the catalogue's derived
 * values. Each test builds a fresh fixture, drives the list through its coroutine methods and
 * waits on each with testing::await. It then checks the list's state alongside the requests the
 * double recorded. Held replies let a test pause one GET so that further operations can be issued
 * while it is still open. The private helpers turn a recorded request into its query text and map
 * an operation name to the list call it stands for.
 */
#include "CatalogueFixture.h"

#include "support/TestRunner.h"

#include <QTest>

namespace {

// The nine names the fixture's default catalogue returns, in reply order; a reload with no filters
// is expected to show exactly this list.
const QStringList allDemoProducts{"Mineral Water 500ml", "Orange Juice 1L",  "Cola 300ml",
                                  "Digestive Biscuits",  "Salted Crisps 150g", "Rice 1kg",
                                  "Dish Soap 750ml",     "Bar Soap",          "Toothpaste 100ml"};

} // namespace

// The shared product list against the backend double: paging, the stored
// filters, the latest reload winning over a running one, failures and the
// local changes; and the catalogue's derived values.
class ProductListNotifierTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A new fixture per test keeps scripted replies, recorded requests and list state from
    // carrying over between tests; cleanup destroys it again.
    void init() { m_fixture = std::make_unique<CatalogueFixture>(); }
    void cleanup() { m_fixture.reset(); }

    // Each row seeds count products and gives the state expected after the first load and after
    // one loadMore. With 19, the short first page sets hasMore false, so loadMore sends nothing
    // and the page stays 1. With 20, the page is full, so hasMore is true; the scripted empty
    // second page then clears hasMore but still moves to page 2. With 45, page 2 adds 20 more,
    // giving 40, and stays full, so hasMore remains true.
    void pagesOfTwentyDecideWhetherMoreExist_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("emptySecondPage");
        QTest::addColumn<bool>("hasMoreAfterFirst");
        QTest::addColumn<int>("requestsAfterMore");
        QTest::addColumn<int>("productsAfterMore");
        QTest::addColumn<bool>("hasMoreAfterMore");
        QTest::addColumn<int>("pageAfterMore");
        QTest::newRow("19: no more pages") << 19 << false << false << 1 << 19 << false << 1;
        QTest::newRow("20, then an empty page") << 20 << true << true << 2 << 20 << false << 2;
        QTest::newRow("45: a full second page") << 45 << false << true << 2 << 40 << true << 2;
    }

    void pagesOfTwentyDecideWhetherMoreExist()
    {
        QFETCH(int, count);
        QFETCH(bool, emptySecondPage);
        QFETCH(bool, hasMoreAfterFirst);
        QFETCH(int, requestsAfterMore);
        QFETCH(int, productsAfterMore);
        QFETCH(bool, hasMoreAfterMore);
        QFETCH(int, pageAfterMore);
        m_fixture->seedProducts(count);
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.loadProducts());
        QCOMPARE(list.state().products.size(), qMin(count, 20));
        QCOMPARE(list.state().hasMore, hasMoreAfterFirst);
        QCOMPARE(list.state().currentPage, 1);

        // The scripted reply replaces only the next GET; without it the double answers page 2 from
        // the seeded products.
        if (emptySecondPage)
            m_fixture->backend.scriptOnce("GET", "/products/", BackendReply::json(200, {{"results", Json::array()}}));
        testing::await(list.loadMore());
        const auto requests = m_fixture->backend.requests("GET", "/products/");
        QCOMPARE(requests.size(), requestsAfterMore);
        // The query is only checked when loadMore actually sent a second request.
        if (requestsAfterMore == 2)
            QCOMPARE(CatalogueFixture::queryText(requests.last()), QStringLiteral("page=2&page_size=20"));
        QCOMPARE(list.state().products.size(), productsAfterMore);
        QCOMPARE(list.state().hasMore, hasMoreAfterMore);
        QCOMPARE(list.state().currentPage, pageAfterMore);
        QVERIFY(!list.state().isLoading);
    }

    // The low-stock flag is kept in state and sent again by a plain loadProducts, while
    // clearFilters removes it from both the query and the state.
    void lowStockFlagSurvivesAPlainReload()
    {
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.filterByLowStock());
        QCOMPARE(CatalogueFixture::namesOf(list.state().products), (QStringList{"Cola 300ml", "Dish Soap 750ml"}));
        QVERIFY(list.state().lowStockOnly);

        testing::await(list.loadProducts());
        QCOMPARE(lastQuery(), QStringLiteral("page=1&page_size=20&low_stock=true"));
        QCOMPARE(list.state().products.size(), 2);
        QVERIFY(list.state().lowStockOnly);

        testing::await(list.clearFilters());
        QCOMPARE(lastQuery(), QStringLiteral("page=1&page_size=20"));
        QCOMPARE(CatalogueFixture::namesOf(list.state().products), allDemoProducts);
        QVERIFY(!list.state().lowStockOnly);
    }

    // Category and search combine in one query. The filtered result fits on one page, so the
    // following loadMore sends nothing and the count stays at the two filtered requests. A plain
    // loadProducts then drops both search and category.
    void filtersCombineUntilAPlainReloadClearsSearchAndCategory()
    {
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.filterByCategory(4));
        testing::await(list.search(QStringLiteral("soap")));
        QCOMPARE(lastQuery(), QStringLiteral("page=1&page_size=20&search=soap&category_id=4"));
        QCOMPARE(CatalogueFixture::namesOf(list.state().products), QStringList{"Bar Soap"});

        testing::await(list.loadMore());
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/"), 2); // one page only: nothing more

        testing::await(list.loadProducts());
        QCOMPARE(lastQuery(), QStringLiteral("page=1&page_size=20"));
    }

    // Columns: the first operation, the operations issued while its request is held, and the query
    // and names expected once everything settles. Operation texts are read by run().
    void latestReloadAskedDuringALoadIsTheOneShown_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("during");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("search typed during a load")
            << "load" << QStringList{"search:soap"} << "page=1&page_size=20&search=soap"
            << QStringList{"Dish Soap 750ml", "Bar Soap"};
        // Three keystrokes still produce a single follow-up request, and it carries only the last
        // text.
        QTest::newRow("each keystroke during a load")
            << "load" << QStringList{"search:s", "search:so", "search:soap"} << "page=1&page_size=20&search=soap"
            << QStringList{"Dish Soap 750ml", "Bar Soap"};
        QTest::newRow("search cleared during a search") << "search:soap" << QStringList{"load"}
                                                         << "page=1&page_size=20" << allDemoProducts;
        QTest::newRow("category chosen during a load")
            << "load" << QStringList{"category:2"} << "page=1&page_size=20&category_id=2"
            << QStringList{"Digestive Biscuits", "Salted Crisps 150g"};
        QTest::newRow("low stock chosen during a load") << "load" << QStringList{"lowStock"}
                                                        << "page=1&page_size=20&low_stock=true"
                                                        << QStringList{"Cola 300ml", "Dish Soap 750ml"};
        QTest::newRow("filters cleared during a low-stock load")
            << "lowStock" << QStringList{"clear"} << "page=1&page_size=20" << allDemoProducts;
    }

    void latestReloadAskedDuringALoadIsTheOneShown()
    {
        QFETCH(QString, first);
        QFETCH(QStringList, during);
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        ProductListNotifier &list = m_fixture->list();
        int settledStates = 0;
        // Counts change notifications that arrive with isLoading false. Exactly one such
        // notification means the answer to the first, outdated request never reached the state as
        // a settled result.
        connect(&list, &ProviderHolder::changed, this, [&] { settledStates += list.state().isLoading ? 0 : 1; });

        // The held reply keeps the first GET unanswered until releaseHeldRequests, so the later
        // operations are issued while a load is running.
        m_fixture->backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        auto firstLoad = run(first);
        // QTRY waits on the event loop until the first request has actually reached the double,
        // before the later operations start.
        QTRY_COMPARE(m_fixture->backend.heldRequestCount(), 1);
        std::vector<QCoro::Task<>> later;
        for (const QString &operation : during)
            later.push_back(run(operation));
        // While the first request is open, none of the later operations sends its own request.
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/"), 1);

        m_fixture->backend.releaseHeldRequests();
        testing::await(std::move(firstLoad));
        for (auto &task : later)
            testing::await(std::move(task));

        // After the release, exactly one further request goes out, and it carries the latest
        // filters.
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/"), 2);
        QCOMPARE(lastQuery(), query);
        QCOMPARE(CatalogueFixture::namesOf(list.state().products), names);
        QCOMPARE(settledStates, 1); // the answer to the old filters was never shown
        // The stored low-stock flag has to match whatever the final query sent.
        QCOMPARE(list.state().lowStockOnly, query.contains(QLatin1String("low_stock")));
    }

    // A search issued while loadMore is held replaces the list instead of being appended to it.
    // The result is back on page 1 with 7 matches, fewer than 20, so hasMore is false.
    void reloadAskedDuringLoadMoreReplacesTheList()
    {
        m_fixture->seedProducts(45);
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.loadProducts());
        m_fixture->backend.scriptOnce("GET", "/products/", BackendReply::route().held());
        auto more = list.loadMore();
        QTRY_COMPARE(m_fixture->backend.heldRequestCount(), 1);
        auto search = list.search(QStringLiteral("Product 4"));
        m_fixture->backend.releaseHeldRequests();
        testing::await(std::move(more));
        testing::await(std::move(search));

        QCOMPARE(lastQuery(), QStringLiteral("page=1&page_size=20&search=Product 4"));
        QCOMPARE(list.state().products.size(), 7); // "Product 4" and "Product 40" to "Product 45"
        QCOMPARE(list.state().currentPage, 1);
        QVERIFY(!list.state().hasMore);
    }

    // A 500 on loadMore sets the error text but leaves the 20 products, page 1 and hasMore
    // unchanged, so the next loadMore asks for page 2 again. That success clears the error. A
    // refused connection during a search keeps the 40 products shown and records the connection
    // error.
    void failedLoadsKeepTheProductsShown()
    {
        m_fixture->seedProducts(45);
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.loadProducts());

        m_fixture->backend.scriptOnce("GET", "/products/", BackendReply::json(500, Json::object()));
        testing::await(list.loadMore());
        QCOMPARE(list.state().error, std::optional<QString>("Request failed with status: 500"));
        QCOMPARE(list.state().products.size(), 20);
        QCOMPARE(list.state().currentPage, 1);
        QVERIFY(list.state().hasMore);
        QVERIFY(!list.state().isLoading);

        testing::await(list.loadMore());
        QCOMPARE(lastQuery(), QStringLiteral("page=2&page_size=20"));
        QCOMPARE(list.state().products.size(), 40);
        QVERIFY(!list.state().error);

        m_fixture->backend.refuse();
        testing::await(list.search(QStringLiteral("milk")));
        QCOMPARE(list.state().error, std::optional<QString>("No internet connection"));
        QCOMPARE(list.state().products.size(), 40);
        QVERIFY(!list.state().isLoading);
    }

    // The list starts in an error state left by a refused reload. updateProduct replaces an entry
    // by id and clears that error. addProduct puts the new entry first, taking 9 to 10, and
    // removing an unknown id changes nothing. The only recorded request is the initial load, so
    // the local changes send nothing to the backend.
    void localChangesTouchOnlyTheList()
    {
        ProductListNotifier &list = m_fixture->list();
        testing::await(list.loadProducts());
        m_fixture->backend.refuse();
        testing::await(list.loadProducts());
        QVERIFY(list.state().error);

        ProductModel water = list.state().products.at(0);
        water.name = QStringLiteral("Spring Water");
        list.updateProduct(water);
        QCOMPARE(list.state().products.at(0).name, QStringLiteral("Spring Water"));
        QVERIFY(!list.state().error);

        ProductModel fresh = water;
        fresh.id = QStringLiteral("new");
        list.addProduct(fresh);
        QCOMPARE(list.state().products.first().id, QStringLiteral("new"));
        QCOMPARE(list.state().products.size(), 10);

        list.removeProduct(QStringLiteral("1"));
        list.removeProduct(QStringLiteral("unknown"));
        QCOMPARE(list.state().products.size(), 9);
        QVERIFY(std::none_of(list.state().products.begin(), list.state().products.end(),
                             [](const ProductModel &p) { return p.id == QLatin1String("1"); }));
        QCOMPARE(m_fixture->backend.requests().size(), 1);
    }

    // Reading productProvider again for the same id returns the same object without a new fetch.
    // Invalidating it marks the value as refreshing at once, and then the scripted 404 turns it
    // into an error after a second fetch. Invalidating categoriesProvider fetches categories again
    // but leaves units at one fetch.
    void derivedValuesFetchOnceUntilInvalidated()
    {
        auto &product = m_fixture->container.read(productProvider, QStringLiteral("3"));
        testing::await(product.future());
        QCOMPARE(product.value().value().name, QStringLiteral("Cola 300ml"));
        QCOMPARE(&m_fixture->container.read(productProvider, QStringLiteral("3")), &product);
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/3/"), 1);

        m_fixture->backend.scriptOnce("GET", "/products/3/", BackendReply::notFound());
        m_fixture->container.invalidate(productProvider, QStringLiteral("3"));
        QVERIFY(product.value().isRefreshing());
        QTRY_VERIFY(product.value().hasError());
        QCOMPARE(getErrorMessage(product.value().error()), QStringLiteral("Not found."));
        QCOMPARE(m_fixture->backend.requestCount("GET", "/products/3/"), 2);

        auto &categories = m_fixture->container.read(categoriesProvider);
        auto &units = m_fixture->container.read(unitsProvider);
        QCOMPARE(testing::await(categories.future()).size(), 4);
        QCOMPARE(testing::await(units.future()).last().displayName(), QStringLiteral("Pack (pk)"));
        m_fixture->container.invalidate(categoriesProvider);
        QCOMPARE(testing::await(categories.future()).size(), 4);
        QCOMPARE(m_fixture->backend.requestCount("GET", "/categories/"), 2);
        QCOMPARE(m_fixture->backend.requestCount("GET", "/units/"), 1);
    }

private:
    // Dereferences the last recorded GET /products/, so it may only be called after the list has
    // made at least one such request.
    QString lastQuery() const
    {
        return CatalogueFixture::queryText(*m_fixture->backend.lastRequest("GET", "/products/"));
    }

    // Maps an operation name to a list call. The text after the first colon is the argument, so
    // "category:2" filters by 2. Any name not matched here, such as "load", falls through to a
    // plain reload.
    QCoro::Task<> run(const QString &operation)
    {
        ProductListNotifier &list = m_fixture->list();
        const QString argument = operation.section(QLatin1Char(':'), 1);
        if (operation.startsWith(QLatin1String("search:")))
            return list.search(argument);
        if (operation.startsWith(QLatin1String("category:")))
            return list.filterByCategory(argument.toLongLong());
        if (operation == QLatin1String("lowStock"))
            return list.filterByLowStock();
        if (operation == QLatin1String("clear"))
            return list.clearFilters();
        return list.loadProducts();
    }

    // Owned by the test object, created in init and reset in cleanup.
    std::unique_ptr<CatalogueFixture> m_fixture;
};

TESOKA_TEST(ProductListNotifierTest);
#include "ProductListNotifierTest.moc"
