/*
 * Tests DashboardStats parsing alone through fromJson, and the dashboard stats provider's fetch
 * against a signed-in backend double seeded with demo data. The fetch tests read the provider from
 * the container, call fetchStats and compare whole states. Each failed or unreadable reply is
 * followed by another fetch, showing that the next good reply restores a clean state.
 */
#include "core/utils/Exceptions.h"
#include "features/sale/providers/SaleProviders.h"
#include "support/Await.h"
#include "support/DemoData.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include <QTest>

// Registering both types lets them serve as test-table columns and be read with QFETCH.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(BackendReply)

// The day's figures: reading them, the fetch over the backend double, and
// a failed request, which keeps the figures held and marks them unavailable.
class DashboardStatsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsFiguresStrictly_data()
    {
        QTest::addColumn<Json>("body");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<double>("revenue");
        QTest::addColumn<qint64>("salesCount");
        QTest::addColumn<qint64>("products");
        QTest::addColumn<qint64>("lowStock");
        QTest::newRow("integer revenue reads as a real")
            << Json{{"today_revenue", 1500}, {"today_sales_count", 3}, {"total_products", 120}, {"low_stock_count", 4}}
            << true << 1500.0 << qint64(3) << qint64(120) << qint64(4);
        // Fields absent from the body read as 0.
        QTest::newRow("real revenue") << Json{{"today_revenue", 99.5}} << true << 99.5 << qint64(0) << qint64(0)
                                      << qint64(0);
        QTest::newRow("absent and null read 0") << Json{{"total_products", nullptr}} << true << 0.0 << qint64(0)
                                                << qint64(0) << qint64(0);
        // A count written as 3.0 is refused, while revenue accepts an integer.
        QTest::newRow("real count") << Json{{"today_sales_count", 3.0}} << false << 0.0 << qint64(0) << qint64(0)
                                    << qint64(0);
        // Numbers sent as text are refused for counts and revenue alike.
        QTest::newRow("text count") << Json{{"total_products", "12"}} << false << 0.0 << qint64(0) << qint64(0)
                                    << qint64(0);
        QTest::newRow("text revenue") << Json{{"today_revenue", "1500"}} << false << 0.0 << qint64(0) << qint64(0)
                                      << qint64(0);
    }

    void readsFiguresStrictly()
    {
        QFETCH(Json, body);
        QFETCH(bool, readable);
        // Refused rows need only the body; their other columns are filled but not read.
        if (!readable) {
            QVERIFY_THROWS_EXCEPTION(FormatException, DashboardStats::fromJson(body));
            return;
        }
        const DashboardStats stats = DashboardStats::fromJson(body);
        QFETCH(double, revenue);
        QFETCH(qint64, salesCount);
        QFETCH(qint64, products);
        QFETCH(qint64, lowStock);
        QCOMPARE(stats.todayRevenue, revenue);
        QCOMPARE(stats.todaySalesCount, salesCount);
        QCOMPARE(stats.totalProducts, products);
        QCOMPARE(stats.lowStockCount, lowStock);
        QVERIFY(!stats.isLoading);
        QVERIFY(!stats.error);
    }

    void fetchShowsLoadingThenTheServersFigures()
    {
        SignedInBackend fx;
        seedDemoData(fx.backend);
        auto &stats = fx.container.read(dashboardStatsProvider);
        // Before any fetch the state equals a default-built DashboardStats.
        QCOMPARE(stats.state(), DashboardStats{});
        QVERIFY(!fx.backend.requestCount("GET", "/sales/dashboard-stats/")); // nothing until asked

        QList<bool> loading;
        // Each change notification records isLoading, so the list proves exactly two changes:
        // loading on, then off with the figures.
        connect(&stats, &ProviderHolder::changed, this, [&] { loading << stats.state().isLoading; });
        testing::await(stats.fetchStats());
        QCOMPARE(loading, (QList<bool>{true, false}));
        QCOMPARE(stats.state().totalProducts, 9);
        QCOMPARE(stats.state().lowStockCount, 2); // Cola 4 of 12, Dish Soap 0 of 5
        QVERIFY(!stats.state().error);
        const auto request = fx.backend.lastRequest("GET", "/sales/dashboard-stats/");
        QVERIFY(request);
        // The request carries the signed-in access token as a bearer header.
        QCOMPARE(request->header("Authorization"), "Bearer " + fx.accessToken().toUtf8());
    }

    void aFetchWithoutFiguresKeepsTheLastOnesAsUnavailable_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<bool>("refused");
        QTest::newRow("server error") << BackendReply::detail(500, "boom") << false;
        QTest::newRow("not an object") << BackendReply::raw(200, "[1, 2]") << false;
        QTest::newRow("html page") << BackendReply::html(200, "<html>maintenance</html>") << false;
        // The no-connection row carries a default-built reply, but refuse() is what cuts the
        // connection.
        QTest::newRow("no connection") << BackendReply{} << true;
    }

    void aFetchWithoutFiguresKeepsTheLastOnesAsUnavailable()
    {
        QFETCH(BackendReply, reply);
        QFETCH(bool, refused);
        SignedInBackend fx;
        seedDemoData(fx.backend);
        auto &stats = fx.container.read(dashboardStatsProvider);
        testing::await(stats.fetchStats());
        const DashboardStats real = stats.state();
        QCOMPARE(real.totalProducts, 9);
        QVERIFY(real.hasFigures && !real.unavailable);

        if (refused)
            fx.backend.refuse();
        else
            fx.backend.scriptOnce("GET", "/sales/dashboard-stats/", reply);
        testing::await(stats.fetchStats());
        // The failure keeps every figure from the good fetch and only sets unavailable, so the
        // figures stay known.
        DashboardStats expected = real;
        expected.unavailable = true;
        QCOMPARE(stats.state(), expected);
        QVERIFY(stats.state().figuresKnown());

        if (refused)
            QVERIFY(fx.backend.resume());
        testing::await(stats.fetchStats()); // the next real reply clears it
        // The good reply gives back exactly the first state, with unavailable cleared.
        QCOMPARE(stats.state(), real);
    }

    void onlyARealReplyMakesFiguresKnown_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<bool>("known");
        QTest::newRow("a failure first: unknown") << BackendReply::detail(500, "boom") << false;
        QTest::newRow("a real day of zeros") << BackendReply::raw(200, R"({"today_revenue": 0, "today_sales_count": 0})")
                                             << true;
    }

    void onlyARealReplyMakesFiguresKnown()
    {
        QFETCH(BackendReply, reply);
        QFETCH(bool, known);
        SignedInBackend fx;
        // The scripted reply answers this very first fetch, so no figures were held before it.
        fx.backend.scriptOnce("GET", "/sales/dashboard-stats/", reply);
        auto &stats = fx.container.read(dashboardStatsProvider);
        testing::await(stats.fetchStats());
        // A 500 first leaves figures unknown and unavailable; a real reply of zeros is known
        // although revenue is 0 in both rows, so being known cannot be judged from the values.
        QCOMPARE(stats.state().figuresKnown(), known);
        QCOMPARE(stats.state().unavailable, !known);
        QCOMPARE(stats.state().todayRevenue, 0.0);
        QVERIFY(!stats.state().isLoading);
        // Neither row sets error: a failed request only marks the figures unavailable.
        QVERIFY(!stats.state().error);
    }

    void unreadableFiguresKeepThePreviousOnesAndSetError()
    {
        SignedInBackend fx;
        seedDemoData(fx.backend);
        auto &stats = fx.container.read(dashboardStatsProvider);
        testing::await(stats.fetchStats());

        fx.backend.scriptOnce("GET", "/sales/dashboard-stats/",
                              BackendReply::raw(200, R"({"total_products": 3, "today_sales_count": 3.0})"));
        testing::await(stats.fetchStats());
        QCOMPARE(stats.state().totalProducts, 9);
        QCOMPARE(stats.state().lowStockCount, 2);
        QVERIFY(!stats.state().isLoading);
        // Unlike a failed request, an unreadable 200 reply sets error while keeping the previous
        // figures.
        QCOMPARE(stats.state().error, QStringLiteral("Invalid data format received."));

        testing::await(stats.fetchStats()); // the next good answer clears it
        QVERIFY(!stats.state().error);
    }
};

TESOKA_TEST(DashboardStatsTest);
#include "DashboardStatsTest.moc"
