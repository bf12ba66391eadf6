/*
 * Tests CustomerService over the fixture's shared client and the backend double. The tests check
 * that create validates the name before sending anything, and they check the exact body or query
 * string each call sends. They also check the user text each failure becomes, and that replies of
 * the wrong shape throw FormatException. One test builds its own ApiClient with a QtHttpTransport,
 * an interceptor that marks every failure as queued offline, and ErrorInterceptor, to check how
 * kept writes read to the user.
 */
#include "CustomerFixture.h"

#include "core/services/ErrorInterceptor.h"
#include "core/services/QtHttpTransport.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Marks every failure as kept by the offline queue, as the queue does for
// writes that failed for lack of network.
class KeptByQueue : public Interceptor
{
public:
    // Sets the queued-offline flag on the failure, then hands it on to the next interceptor
    // through ErrorOutcome::next.
    QCoro::Task<ErrorOutcome> onError(const ApiRequest &, TransportFailure failure) override
    {
        failure.setQueuedOffline(true);
        co_return ErrorOutcome::next(std::move(failure));
    }
};

} // namespace

class CustomerServiceTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<CustomerFixture> m_fixture;
    // Built from the fixture's client, and reset first in cleanup so it never outlives that
    // fixture.
    std::unique_ptr<CustomerService> m_service;

    BackendDouble &backend() { return m_fixture->backend; }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<CustomerFixture>();
        QVERIFY(m_fixture->start());
        m_service = std::make_unique<CustomerService>(m_fixture->client());
    }

    void cleanup()
    {
        m_service.reset();
        m_fixture.reset();
    }

    // A missing, null or empty name all fail with the same text and send no request.
    void missingNameSendsNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("no name") << QByteArray(R"({"phone":"0700123456"})");
        QTest::newRow("null name") << QByteArray(R"({"name":null})");
        QTest::newRow("empty name") << QByteArray(R"({"name":""})");
    }
    void missingNameSendsNothing()
    {
        QFETCH(QByteArray, data);
        QCOMPARE(failureText(m_service->createCustomer(Json::parse(data.toStdString()))),
                 QStringLiteral("Customer name is required"));
        QCOMPARE(backend().requests().size(), 0);
    }

    // A number for the name is not treated as missing: it throws FormatException, still before any
    // request is sent.
    void nameOfTheWrongKindIsATypeFailure()
    {
        QVERIFY_THROWS_EXCEPTION(FormatException, testing::await(m_service->createCustomer(Json{{"name", 5}})));
        QCOMPARE(backend().requests().size(), 0);
    }

    void createSendsTheMapAndReadsTheCustomer()
    {
        const Json data = Json::parse(R"({"name":"Jane","phone":"+256 700 123456","credit_limit":500.0})");
        const CustomerModel created = testing::await(m_service->createCustomer(data));
        QCOMPARE(created.name, QStringLiteral("Jane"));
        QCOMPARE(created.creditLimit, 500.0);
        QVERIFY(created.isActive);
        QCOMPARE(m_fixture->customers->size(), 1);
        // The POST body is the input map's dump byte for byte. The customer read back has isActive
        // true even though the input never set it.
        QCOMPARE(backend().lastRequest("POST", "/customers/")->body, QByteArray(data.dump().c_str()));
    }

    void failuresReadAsTheUserSees_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status"); // 0: the route answers; -1: the server refuses
        QTest::addColumn<QString>("text");
        QTest::newRow("create 400")
            << "create" << 0 << "Validation error: {phone: [Enter a valid phone number.]}";
        QTest::newRow("create 500") << "create" << 500 << "Failed to create customer: Server error. Please try again later.";
        QTest::newRow("update 400") << "update" << 0 << "Validation error: {name: [This field may not be blank.]}";
        QTest::newRow("update 404") << "update missing" << 0 << "Failed to update customer: Resource not found.";
        QTest::newRow("delete 403")
            << "delete" << 403 << "Failed to delete customer: Access forbidden. You don't have permission.";
        QTest::newRow("list offline")
            << "list" << -1 << "Failed to load customers: No internet connection. Please check your network.";
        QTest::newRow("search 500") << "search" << 500 << "Failed to search customers: Server error. Please try again later.";
        QTest::newRow("credit list 503")
            << "credit list" << 503 << "Failed to load customers with credit: Service unavailable. Please try again later.";
        QTest::newRow("one customer 404") << "get missing" << 0 << "Failed to load customer: Resource not found.";
        QTest::newRow("credit 400 has no validation form")
            << "credit" << 400 << "Failed to update customer credit: amount: A valid number is required.";
    }
    void failuresReadAsTheUserSees()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QString, text);
        const QString id = json::displayText(m_fixture->customers->add({{"name", "Jane"}})["id"]);
        // -1 refuses every connection. 400 scripts only the credit route. Other positive codes
        // script the next list request and the next item request with a detail reply, and 0 leaves
        // the routes to answer for themselves.
        if (status == -1)
            backend().refuse();
        else if (status == 400)
            backend().scriptOnce("*", "/customers/:id/update_credit/",
                                 BackendReply::json(400, {{"amount", {"A valid number is required."}}}));
        else if (status > 0) {
            backend().scriptOnce("*", "/customers/", BackendReply::json(status, {{"detail", "nope"}}));
            backend().scriptOnce("*", "/customers/:id/", BackendReply::json(status, {{"detail", "nope"}}));
        }

        QString got;
        if (operation == "create")
            got = failureText(m_service->createCustomer(Json{{"name", "Ann"}, {"phone", status ? "0700" : "07OO"}}));
        else if (operation == "update")
            got = failureText(m_service->updateCustomer(id, Json{{"name", ""}}));
        else if (operation == "update missing")
            got = failureText(m_service->updateCustomer("999", Json{{"notes", "x"}}));
        else if (operation == "delete")
            got = failureText(m_service->deleteCustomer(id));
        else if (operation == "list")
            got = failureText(m_service->getCustomers());
        else if (operation == "search")
            got = failureText(m_service->searchCustomers("jan"));
        else if (operation == "credit list")
            got = failureText(m_service->getCustomersWithCredit());
        else if (operation == "get missing")
            got = failureText(m_service->getCustomer("999"));
        else if (operation == "credit")
            got = failureText(m_service->updateCredit(id, 10));
        QCOMPARE(got, text);
    }

    void keptWriteReadsAsSavedWithoutThePrefix()
    {
        // Every connection is refused, so each write fails for lack of network before any reply.
        backend().refuse();
        ApiClient::Options options{QUrl(backend().baseUrl()), {}, {}};
        ApiClient client(options, std::make_shared<QtHttpTransport>());
        // KeptByQueue comes first, so the failure that reaches ErrorInterceptor already carries
        // the queued mark.
        client.addInterceptor(std::make_shared<KeptByQueue>());
        client.addInterceptor(std::make_shared<ErrorInterceptor>());
        CustomerService service(client);
        // A kept write reads as saved, with no "Failed to ..." prefix, for create, update, delete
        // and credit alike.
        const QString kept = QStringLiteral(
            "No internet connection. Your change was saved and will be sent when the connection returns.");
        QCOMPARE(failureText(service.createCustomer(Json{{"name", "Ann"}})), kept);
        QCOMPARE(failureText(service.updateCustomer("1", Json{{"name", "Ann"}})), kept);
        QCOMPARE(failureText(service.deleteCustomer("1")), kept);
        QCOMPARE(failureText(service.updateCredit("1", -5)), kept);
    }

    void unreadableValidationReplyReadsAsTheFormatError()
    {
        // A 400 body of 300 nested arrays cannot be read as a validation reply, so the user sees
        // the format error under the create prefix.
        backend().scriptOnce("POST", "/customers/", BackendReply::raw(400, QByteArray(300, '[') + QByteArray(300, ']')));
        QCOMPARE(failureText(m_service->createCustomer(Json{{"name", "Ann"}})),
                 QStringLiteral("Failed to create customer: Invalid data format received."));
    }

    void listQueries_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("defaults") << "all" << "page=1&page_size=50" << QStringList{"Jane", "Janet", "Old", "Bob"};
        QTest::newRow("active page 2")
            << "active p2" << "page=2&page_size=2&is_active=true" << QStringList{"Bob"};
        QTest::newRow("empty search is the first page")
            << "search ''" << "page=1&page_size=50" << QStringList{"Jane", "Janet", "Old", "Bob"};
        QTest::newRow("search") << "search jan" << "search=jan&page_size=20" << QStringList{"Jane", "Janet"};
        QTest::newRow("with credit")
            << "credit" << "current_credit__gt=0&is_active=true" << QStringList{"Janet", "Bob"};
    }
    void listQueries()
    {
        QFETCH(QString, call);
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        // Credits of 0.00, 1500.50, 300 and 0.01, with the third customer inactive, so the credit
        // listing keeps only the second and the fourth.
        auto &store = *m_fixture->customers;
        store.add({{"name", "Jane"}, {"current_credit", "0.00"}});
        store.add({{"name", "Janet"}, {"current_credit", "1500.50"}});
        store.add({{"name", "Old"}, {"current_credit", 300}, {"is_active", false}});
        store.add({{"name", "Bob"}, {"current_credit", "0.01"}});

        QList<CustomerModel> got;
        if (call == "all")
            got = testing::await(m_service->getCustomers());
        else if (call == "active p2")
            got = testing::await(m_service->getCustomers({.isActive = true, .page = 2, .pageSize = 2}));
        else if (call == "search ''")
            got = testing::await(m_service->searchCustomers(QString()));
        else if (call == "search jan")
            got = testing::await(m_service->searchCustomers("jan"));
        else if (call == "credit")
            got = testing::await(m_service->getCustomersWithCredit());
        QCOMPARE(m_fixture->lastListQuery(), query);
        QCOMPARE(namesOf(got), names);
    }

    void oneCustomerUpdateAndDelete()
    {
        const QString id = json::displayText(m_fixture->customers->add({{"name", "Jane"}, {"phone", "0700"}})["id"]);
        QCOMPARE(testing::await(m_service->getCustomer(id)).phone, std::optional<QString>("0700"));

        const CustomerModel updated = testing::await(m_service->updateCustomer(id, Json{{"notes", "VIP"}}));
        QCOMPARE(updated.notes, std::optional<QString>("VIP"));
        QCOMPARE(updated.phone, std::optional<QString>("0700"));
        // PATCH sends only the changed field, and the reply still carries the phone that was
        // already stored.
        QCOMPARE(backend().lastRequest("PATCH", "/customers/" + id + "/")->body, QByteArray(R"({"notes":"VIP"})"));

        testing::await(m_service->deleteCustomer(id));
        QCOMPARE(m_fixture->customers->size(), 0);
    }

    void creditUpdateSendsTheSignedChange()
    {
        const QString id =
            json::displayText(m_fixture->customers->add({{"name", "Jane"}, {"current_credit", "1000.00"}})["id"]);
        // The change is signed: sending -250 lowers 1000.00 to 750.
        const CustomerModel paid = testing::await(m_service->updateCredit(id, -250));
        QCOMPARE(paid.currentCredit, 750.0);
        QCOMPARE(backend().lastRequest("POST", "/customers/" + id + "/update_credit/")->body,
                 QByteArray(R"({"amount":-250.0})"));
    }

    void malformedRepliesPassThrough_data()
    {
        // Neither a bare array nor results that are not a list is accepted, nor an item with
        // created_at but no updated_at. Each throws FormatException instead of yielding an empty
        // list.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("bare array") << QByteArray(R"([{"id":"1","name":"A"}])");
        QTest::newRow("results not a list") << QByteArray(R"({"results":{}})");
        QTest::newRow("item without times")
            << QByteArray(R"({"results":[{"id":"1","name":"A","created_at":"2025-01-01T00:00:00Z"}]})");
    }
    void malformedRepliesPassThrough()
    {
        QFETCH(QByteArray, body);
        backend().scriptOnce("GET", "/customers/", BackendReply::raw(200, body));
        QVERIFY_THROWS_EXCEPTION(FormatException, testing::await(m_service->getCustomers()));
    }
};

TESOKA_TEST(CustomerServiceTest);
#include "CustomerServiceTest.moc"
