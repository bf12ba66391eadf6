/*
 * Tests the report cache held in the provider container. It covers equality and cache keys of the
 * filter types, one shared AsyncNotifier per key, refresh and retry states that keep the previous
 * value or error readable, dropping everything on sign-out, and refetching the "today" period
 * after midnight. The fixture's sales route answers with a running count, so each total equals the
 * order its reply was produced in. This lets a test tell a cached value from a refetched one.
 */
#include "support/ReportRoutes.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "features/reports/providers/ReportProviders.h"

#include <QTest>

using namespace reports;

namespace {

// A signed-in backend serving the reports, with the clock on 15 March 2026.
struct Fixture
{
    // The clock starts at 23:00, so advancing 30 minutes stays on the same day and another hour
    // crosses midnight.
    Fixture() : clock(std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 15), QTime(23, 0))))
    {
        Clock::setInstance(clock);
        installReportRoutes(fx.backend);
        // Each reply increments answers first, so the first total is 1, the second 2, and so on;
        // replies from scriptOnce bypass this counter.
        setReport(fx.backend, "/reports/sales/", [this](const RecordedRequest &) {
            return Json{{"total_sales", ++answers}};
        });
    }
    ~Fixture() { Clock::setInstance(nullptr); }

    AsyncNotifier<SalesReportModel> &sales(const ReportFilters &key)
    {
        // The returned reference is the container's notifier for that key; the same key gives the
        // same object.
        return fx.container.read(salesReportProvider, key);
    }
    int salesRequests() const { return fx.backend.requestCount("GET", "/reports/sales/"); }
    // Waits for the value to settle; gives its total.
    double settled(AsyncNotifier<SalesReportModel> &value)
    {
        if (!QTest::qWaitFor([&] { return !value.value().isLoading(); }))
            qWarning("the report did not settle");
        // Returns -1 when the settled value holds no data, for example after an error, which no
        // count-based total can equal; a timeout only warns.
        return value.value().hasValue() ? value.value().value().totalSales : -1;
    }

    // Declared before fx, so the clock exists before the backend is built, and the destructor body
    // clears the global Clock before any member is destroyed.
    std::shared_ptr<ManualClock> clock;
    SignedInBackend fx;
    int answers = 0;
};

// "today" has only a period and no dates; "march" has only explicit dates.
const ReportFilters today{std::nullopt, std::nullopt, QString("today")};
const ReportFilters march{QString("2026-03-01"), QString("2026-03-15"), std::nullopt};

} // namespace

class ReportCacheTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void keysKeepAbsentApartFromEmpty()
    {
        // An absent field and an empty string are different keys, and so is an empty string in a
        // different field. Equal filters must give equal cache keys and hashes.
        const ReportFilters none;
        const ReportFilters empty{QString(""), std::nullopt, std::nullopt};
        const ReportFilters swapped{std::nullopt, QString(""), std::nullopt};
        QVERIFY(!(none == empty));
        QVERIFY(!(empty == swapped));
        QVERIFY(none.cacheKey() != empty.cacheKey());
        QVERIFY(empty.cacheKey() != swapped.cacheKey());
        const ReportFilters same{QString(""), std::nullopt, std::nullopt};
        QVERIFY(empty == same);
        QCOMPARE(empty.cacheKey(), same.cacheKey());
        QCOMPARE(qHash(empty), qHash(same));
        // The timeline's type field is part of its key, so "inflow" and no type are separate
        // entries.
        const CashflowTimelineFilters inflow{"2026-03-01", "2026-03-02", QString("inflow")};
        const CashflowTimelineFilters all{"2026-03-01", "2026-03-02", std::nullopt};
        QVERIFY(!(inflow == all));
        QVERIFY(inflow.cacheKey() != all.cacheKey());
    }

    void watchersOfOneKeyShareOneRequest()
    {
        Fixture f;
        auto &first = f.sales(march);
        // A copied key must reach the same notifier, so two watchers share one request and one
        // total.
        auto &second = f.sales(ReportFilters(march));
        QCOMPARE(&first, &second);
        QCOMPARE(f.settled(first), 1.0);
        QCOMPARE(f.salesRequests(), 1);
    }

    void keysDifferingOnlyInPeriodAreFetchedApart()
    {
        Fixture f;
        ReportFilters week = march;
        // The same dates with a period added make a separate entry and a separate request, even
        // though both requests send identical queries.
        week.period = "this_week";
        auto &plain = f.fx.container.read(profitLossReportProvider, march);
        auto &withPeriod = f.fx.container.read(profitLossReportProvider, week);
        QVERIFY(&plain != &withPeriod);
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/reports/profit_loss/"), 2);
        const auto sent = f.fx.backend.requests("GET", "/reports/profit_loss/");
        QCOMPARE(sent[0].query, sent[1].query);

        auto &inflow = f.fx.container.read(cashflowTimelineReportProvider,
                                           CashflowTimelineFilters{"2026-03-01", "2026-03-02", QString("inflow")});
        auto &all = f.fx.container.read(cashflowTimelineReportProvider,
                                        CashflowTimelineFilters{"2026-03-01", "2026-03-02", std::nullopt});
        QVERIFY(&inflow != &all);
        QTRY_COMPARE(f.fx.backend.requestCount("GET", "/reports/cashflow_timeline/"), 2);
    }

    void refetchKeepsTheOldDataReadable()
    {
        Fixture f;
        auto &value = f.sales(march);
        QCOMPARE(f.settled(value), 1.0);
        // The held reply keeps the refetch pending, so the intermediate state can be inspected.
        f.fx.backend.scriptOnce("GET", "/reports/sales/", BackendReply::route().held());
        f.fx.container.invalidate(salesReportProvider, march);
        // Invalidating a key that has a value puts it in the refreshing state with the old total
        // still readable.
        QVERIFY(value.value().isRefreshing());
        QCOMPARE(value.value().value().totalSales, 1.0);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests();
        // Releasing the held reply lets the route answer, the second reply, so the total becomes
        // 2.
        QCOMPARE(f.settled(value), 2.0);
    }

    void retryKeepsTheOldErrorReadable()
    {
        Fixture f;
        // The scripted 400 does not run the counting route, so the later retry is the first
        // counted answer and settles on 1.
        f.fx.backend.scriptOnce("GET", "/reports/sales/", BackendReply::detail(400, "Bad range"));
        auto &value = f.sales(march);
        QTRY_VERIFY(value.value().hasError());
        f.fx.backend.scriptOnce("GET", "/reports/sales/", BackendReply::route().held());
        f.fx.container.invalidate(salesReportProvider, march);
        // Invalidating a key in error puts it in the retrying state with the old error text still
        // readable.
        QVERIFY(value.value().isRetrying());
        QCOMPARE(errorText(value.value().error()), QString("Bad range"));
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        f.fx.backend.releaseHeldRequests();
        QCOMPARE(f.settled(value), 1.0);
    }

    void signOutDropsTheCachedReports()
    {
        Fixture f;
        QCOMPARE(f.settled(f.sales(march)), 1.0);
        // Dropping shop data clears the cache, so the next read for the same key fetches again.
        f.fx.container.dropShopData();
        QCOMPARE(f.settled(f.sales(march)), 2.0);
        QCOMPARE(f.salesRequests(), 2);
    }

    void anAnswerAfterSignOutIsNotKept()
    {
        Fixture f;
        f.fx.backend.scriptOnce("GET", "/reports/sales/", BackendReply::route().held());
        f.sales(march);
        QTRY_COMPARE(f.fx.backend.heldRequestCount(), 1);
        // The drop happens while the first request is held; releasing it afterwards produces
        // answer 1, which must not reach the fresh notifier.
        f.fx.container.dropShopData();
        f.fx.backend.releaseHeldRequests();
        auto &fresh = f.sales(march);
        QCOMPARE(f.settled(fresh), 2.0);
        // Both replies were produced, so the fresh total of 2 shows that the released answer was
        // discarded rather than never sent.
        QCOMPARE(f.answers, 2);
    }

    void todayIsFetchedAgainOnTheNextDay()
    {
        Fixture f;
        auto &yesterday = f.sales(today);
        QCOMPARE(f.settled(yesterday), 1.0);
        QCOMPARE(f.settled(f.sales(march)), 2.0);
        // 23:00 plus 30 minutes is still the same day, so "today" resolves to the cached notifier.
        f.clock->advance(std::chrono::minutes(30)); // the same day: cached
        QCOMPARE(&f.sales(today), &yesterday);

        // Another hour brings the clock to 00:30 the next day, so "today" becomes a new entry.
        f.clock->advance(std::chrono::hours(1)); // past midnight
        auto &next = f.sales(today);
        QVERIFY(&next != &yesterday);
        // The new entry starts loading with no value, not refreshing the previous day's total.
        QVERIFY(next.value().isLoading() && !next.value().hasValue());
        QCOMPARE(f.settled(next), 3.0);
        // Explicit-date keys are unaffected by the day change and keep their total of 2.
        QCOMPARE(f.sales(march).value().value().totalSales, 2.0);
        QCOMPARE(f.salesRequests(), 3);
        // A "today" request sends only the period parameter, with no dates.
        QCOMPARE(f.fx.backend.lastRequest("GET", "/reports/sales/")->query, (QList<QPair<QString, QString>>{{"period", "today"}}));
    }
};

TESOKA_TEST(ReportCacheTest);
#include "ReportCacheTest.moc"
