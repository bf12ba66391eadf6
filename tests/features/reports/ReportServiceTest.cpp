/*
 * Drives ReportService against a scripted signed-in backend and checks both the requests it sends
 * and the way it fails. Each test builds a Fixture, whose backend already has the report routes
 * installed, reads the service from the fixture's container, awaits one or more report calls, and
 * then inspects either the recorded GET requests or the exception that was thrown. Each
 * data-driven slot is paired with a `_data` function that adds columns and rows, and the slot
 * fetches them with QFETCH. Failure cases use scriptOnce to put a single reply on the sales path.
 * Transport cases build a separate client on a FailingTransport instead.
 */
#include "support/Await.h"
#include "support/FailingTransport.h"
#include "support/ReportRoutes.h"
#include "support/SignedInBackend.h"
#include "support/TestRunner.h"

#include "core/services/ApiClientProvider.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "features/reports/providers/ReportProviders.h"
#include "features/reports/services/ReportFailure.h"

#include <QTest>

using namespace reports;

namespace {

// Owns a SignedInBackend and installs the report routes in its constructor, so report requests
// have a route before any test scripts its own reply.
struct Fixture
{
    Fixture() { installReportRoutes(fx.backend); }
    ReportService &service() { return fx.container.read(reportServiceProvider); }
    // Dereferences the last recorded GET on the path without checking it, so call it only after a
    // request to that path has been made.
    RecordedRequest last(const char *path) { return *fx.backend.lastRequest("GET", path); }

    SignedInBackend fx;
};

using Query = QList<QPair<QString, QString>>;

// The failure's text form, or "" when the call succeeded.
template<class T>
QString failureText(QCoro::Task<T> task)
{
    // Any std::exception from the awaited task is turned into text by errorText, while an
    // exception not derived from std::exception passes through to the test.
    try {
        testing::await(std::move(task));
    } catch (const std::exception &error) {
        return errorText(error);
    }
    return {};
}

} // namespace

// These registrations let QTest::addColumn and QFETCH store these types in data rows.
Q_DECLARE_METATYPE(ReportService::Text)
Q_DECLARE_METATYPE(BackendReply)

class ReportServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows are no filters, a period alone, two dates, and a start that is set but empty. The
    // last row expects the empty start to be dropped while end_date and period stay, with keys
    // always in the order start_date, end_date, period.
    void sendsOnlyFilledQueryKeysInOrder_data()
    {
        using T = ReportService::Text;
        QTest::addColumn<T>("start");
        QTest::addColumn<T>("end");
        QTest::addColumn<T>("period");
        QTest::addColumn<Query>("query");
        QTest::newRow("nothing") << T() << T() << T() << Query{};
        QTest::newRow("today") << T() << T() << T("today") << Query{{"period", "today"}};
        QTest::newRow("two dates") << T("2026-03-01") << T("2026-03-15") << T() << Query{{"start_date", "2026-03-01"}, {"end_date", "2026-03-15"}};
        QTest::newRow("empty text left out") << T("") << T("2026-03-15") << T("custom") << Query{{"end_date", "2026-03-15"}, {"period", "custom"}};
    }
    void sendsOnlyFilledQueryKeysInOrder()
    {
        QFETCH(ReportService::Text, start);
        QFETCH(ReportService::Text, end);
        QFETCH(ReportService::Text, period);
        QFETCH(Query, query);
        Fixture f;
        testing::await(f.service().getSalesReport(start, end, period));
        QCOMPARE(f.last("/reports/sales/").query, query);
        // A request with no filled keys must carry no query part at all, not an empty one.
        QCOMPARE(f.last("/reports/sales/").url.hasQuery(), !query.isEmpty());
    }

    // Calls all nine report methods on one fixture and rebuilds each recorded request as path plus
    // query, so order, path and key names are checked together. The daily summary sends a single
    // date key, and the timeline sends its third argument as type.
    void eachReportHasItsPathAndKeys()
    {
        Fixture f;
        const ReportService::Text a("2026-03-01"), b("2026-03-02"), p("this_week");
        testing::await(f.service().getProductPerformanceReport(a, b));
        testing::await(f.service().getProfitLossReport(a, b));
        testing::await(f.service().getExpensesReport(a, b));
        testing::await(f.service().getCashflowReport(a, b, p));
        testing::await(f.service().getSalesBreakdownReport(a, b, p));
        testing::await(f.service().getProfitBreakdownReport(a, b, p));
        testing::await(f.service().getDailySummaryReport("2026-03-01"));
        testing::await(f.service().getCashflowTimelineReport("2026-03-01", "2026-03-02", ReportService::Text("inflow")));
        testing::await(f.service().getInventoryReport());
        const QStringList expected{
            "/reports/product_performance/?start_date=2026-03-01&end_date=2026-03-02",
            "/reports/profit_loss/?start_date=2026-03-01&end_date=2026-03-02",
            "/reports/expenses/?start_date=2026-03-01&end_date=2026-03-02",
            "/reports/cashflow/?start_date=2026-03-01&end_date=2026-03-02&period=this_week",
            "/reports/sales_breakdown/?start_date=2026-03-01&end_date=2026-03-02&period=this_week",
            "/reports/profit_breakdown/?start_date=2026-03-01&end_date=2026-03-02&period=this_week",
            "/reports/daily_summary/?date=2026-03-01",
            "/reports/cashflow_timeline/?start_date=2026-03-01&end_date=2026-03-02&type=inflow",
            "/reports/stock/",
        };
        QStringList sent;
        // The comparison relies on requests() listing the requests in the order they were sent.
        for (const RecordedRequest &request : f.fx.backend.requests())
            sent << request.path + (request.url.hasQuery() ? "?" + request.url.query() : QString());
        QCOMPARE(sent, expected);
    }

    // The columns are the reply scripted on the sales path, the failure's toString and what()
    // text, and what getErrorMessage shows. Success codes other than 200 give a generic text
    // prefixed with "Exception: ", which the shown message drops. detail wins over error when both
    // are present. An HTML body or an empty-object 5xx becomes "Server error: " followed by the
    // status.
    void failures_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("204") << BackendReply::empty(204) << "Exception: Failed to load sales report" << "Failed to load sales report";
        QTest::newRow("201") << BackendReply::json(201, Json::object()) << "Exception: Failed to load sales report" << "Failed to load sales report";
        QTest::newRow("400 detail") << BackendReply::detail(400, "Bad range") << "Bad range" << "Bad range";
        QTest::newRow("detail before error") << BackendReply::json(400, Json{{"error", "Other"}, {"detail", "Bad range"}}) << "Bad range" << "Bad range";
        QTest::newRow("error") << BackendReply::json(422, Json{{"error", "No shop"}}) << "No shop" << "No shop";
        QTest::newRow("502 html") << BackendReply::html(502, "<h1>Bad gateway</h1>") << "Server error: 502" << "Server error: 502";
        QTest::newRow("500 empty object") << BackendReply::json(500, Json::object()) << "Server error: 500" << "Server error: 500";
    }
    void failures()
    {
        QFETCH(BackendReply, reply);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        Fixture f;
        f.fx.backend.scriptOnce("GET", "/reports/sales/", reply);
        try {
            // Empty braces pass unset filters, so the request has no query.
            testing::await(f.service().getSalesReport({}, {}, {}));
            QFAIL("the report loaded");
        } catch (const ReportFailure &failure) {
            QCOMPARE(failure.toString(), text);
            QCOMPARE(QString::fromUtf8(failure.what()), text);
            QCOMPARE(getErrorMessage(failure), shown);
        }
    }

    // Replies that arrive but don't fit the expected shape must raise FormatException rather than
    // ReportFailure, and all of them show the same fixed message. The cases are an array body, a
    // detail or error that is not text, and a product name given as a number.
    void unreadableRepliesAreFormatFailures_data()
    {
        QTest::addColumn<BackendReply>("reply");
        QTest::newRow("200 array") << BackendReply::json(200, Json::array());
        QTest::newRow("detail not text") << BackendReply::json(400, Json{{"detail", Json{{"a", 1}}}});
        QTest::newRow("error not text") << BackendReply::json(400, Json{{"error", 5}});
        QTest::newRow("rejected by its reader") << BackendReply::raw(200, R"({"top_products": [{"name": 1}]})");
    }
    void unreadableRepliesAreFormatFailures()
    {
        QFETCH(BackendReply, reply);
        Fixture f;
        f.fx.backend.scriptOnce("GET", "/reports/sales/", reply);
        try {
            testing::await(f.service().getSalesReport({}, {}, {}));
            QFAIL("the report loaded");
        } catch (const FormatException &error) {
            QCOMPARE(getErrorMessage(error), QString("Invalid data format received."));
        }
    }

    // Kinds are stored as int because that is the column type. The test expects only connect and
    // receive time-outs to give the timeout text, while send time-out, a bad certificate and
    // cancellation give the generic one.
    void transportFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        using K = TransportFailureKind;
        QTest::newRow("connect time-out") << int(K::ConnectionTimeout) << "Connection timeout. Please check your internet connection.";
        QTest::newRow("receive time-out") << int(K::ReceiveTimeout) << "Connection timeout. Please check your internet connection.";
        QTest::newRow("send time-out") << int(K::SendTimeout) << "An unexpected error occurred";
        QTest::newRow("bad certificate") << int(K::BadCertificate) << "An unexpected error occurred";
        QTest::newRow("cancelled") << int(K::Cancelled) << "An unexpected error occurred";
    }
    void transportFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        Fixture f;
        // The service here runs on its own client over a FailingTransport, so the fixture's
        // backend sees no traffic; the fixture is kept only for its container.
        auto client = makeApiClient(f.fx.container, std::make_shared<FailingTransport>(TransportFailureKind(kind)));
        ReportService service(*client);
        QCOMPARE(failureText(service.getSalesReport({}, {}, {})), text);
    }

    void refusedPortIsNoConnection()
    {
        Fixture f;
        // After refuse() the backend turns connections away, and the test expects this to read as
        // no connection rather than as a timeout.
        f.fx.backend.refuse();
        QCOMPARE(failureText(f.service().getInventoryReport()), QString("No internet connection. Please check your network."));
    }
};

TESOKA_TEST(ReportServiceTest);
#include "ReportServiceTest.moc"
