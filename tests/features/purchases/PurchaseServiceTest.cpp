/*
 * Exercises PurchaseService over the fixture's backend double. It covers the list query, the reply
 * shapes the list accepts, the bodies and headers of the create, receive, payment and void writes,
 * how failures reach the caller and the debug console, and when a write is kept in the offline
 * queue. Each test builds its own PurchaseFixture, seeds or scripts the backend, and awaits the
 * service's future with testing::await or failureText. It then checks the recorded requests, the
 * returned models or the stock the backend holds. Each failing call is expected to log a debug
 * line starting with "PurchaseService.<operation> error: ", declared beforehand with
 * ignoreMessage, which fails the test if that line is never logged.
 */
#include "PurchaseFixture.h"

#include "core/database/DatabaseHelper.h"
#include "core/services/OfflineQueueService.h"
#include "support/ScopedStore.h"
#include "support/TestRunner.h"

#include <QRegularExpression>
#include <QTest>

namespace {

QRegularExpression consoleLine(const char *operation)
{
    // Matches only the start of the line, such as "PurchaseService.recordPayment error: ", so any
    // failure detail may follow.
    return QRegularExpression(QStringLiteral("^PurchaseService\\.%1 error: ").arg(QLatin1String(operation)));
}

Json receipt(const QString &lineId, int quantity, double unitCost)
{
    // A one-entry receipt list in the body format receivePurchase sends. Callers append further
    // entries with push_back.
    return Json::array({Json{{"purchase_item_id", json::toStd(lineId)}, {"quantity", quantity}, {"unit_cost", unitCost}}});
}

} // namespace

class PurchaseServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A null QString marks a filter as not given. An empty search is still passed through to the
    // service, and the row expects it to be left out of the query. page_size stays 20, with
    // payment_status placed before search.
    void listQueryCarriesPageAndFilters_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        const QString none; // a null text stands for "not given"
        QTest::newRow("no filter") << 1 << none << none << "page=1&page_size=20";
        QTest::newRow("both filters") << 3 << "partial" << "INV-7" << "page=3&page_size=20&payment_status=partial&search=INV-7";
        QTest::newRow("empty search") << 1 << none << "" << "page=1&page_size=20";
        QTest::newRow("status only") << 2 << "paid" << none << "page=2&page_size=20&payment_status=paid";
    }
    void listQueryCarriesPageAndFilters()
    {
        QFETCH(int, page);
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(QString, query);
        PurchaseFixture fx;
        fx.net.backend.scriptAlways("GET", "/purchases/", BackendReply::json(200, Json{{"results", Json::array()}}));
        // Maps the null marker to nullopt, while an empty string reaches the service as a present
        // but empty value.
        const auto optional = [](const QString &text) { return text.isNull() ? std::nullopt : std::optional(text); };
        testing::await(fx.service().getPurchases(page, optional(status), optional(search)));
        QCOMPARE(fx.lastListQuery(), query);
    }

    void readsTheServedPage()
    {
        PurchaseFixture fx;
        // 25 seeded purchases at a page size of 20 leave INV-21 to INV-25 for page 2.
        fx.seed(25);
        const auto page = testing::await(fx.service().getPurchases(2));
        QCOMPARE(invoicesOf(page), QStringList({"INV-21", "INV-22", "INV-23", "INV-24", "INV-25"}));
        QCOMPARE(page.first().paymentStatus, QStringLiteral("pending"));
    }

    // A page object and a bare array are both accepted. A null or missing results, or a reply that
    // is neither shape, reads as an empty list. A results object, a non-object element, or any
    // purchase that fromJson refuses fails the whole call with the format message.
    void listReplyShapes_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("invoices"); // or the failure text
        QTest::newRow("page object") << QByteArray(R"({"count":1,"results":[{"invoice_number":"A"}]})") << "A";
        QTest::newRow("bare array") << QByteArray(R"([{"invoice_number":"A"},{"invoice_number":"B"}])") << "A,B";
        QTest::newRow("results null") << QByteArray(R"({"results":null})") << "";
        QTest::newRow("no results") << QByteArray(R"({"count":0})") << "";
        QTest::newRow("a string") << QByteArray(R"("nothing")") << "";
        QTest::newRow("results an object") << QByteArray(R"({"results":{"invoice_number":"A"}})")
                                           << "Invalid data format received.";
        QTest::newRow("element not an object") << QByteArray(R"({"results":[5]})") << "Invalid data format received.";
        QTest::newRow("malformed date") << QByteArray(R"([{"purchase_date":"05/03/2025"}])")
                                        << "Invalid data format received.";
        QTest::newRow("whole-valued quantity") << QByteArray(R"([{"items":[{"quantity":2.0}]}])")
                                               << "Invalid data format received.";
        QTest::newRow("quantity as text") << QByteArray(R"([{"items":[{"quantity":"2"}]}])")
                                          << "Invalid data format received.";
    }
    void listReplyShapes()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, invoices);
        PurchaseFixture fx;
        fx.net.backend.scriptOnce("GET", "/purchases/", BackendReply::raw(200, reply));
        // Failure rows are told apart from invoice lists by their text, which starts with
        // "Invalid".
        const bool fails = invoices.startsWith(QLatin1String("Invalid"));
        if (fails) {
            QTest::ignoreMessage(QtDebugMsg, consoleLine("getPurchases"));
            QCOMPARE(failureText(fx.service().getPurchases(1)), invoices);
        } else {
            QCOMPARE(invoicesOf(testing::await(fx.service().getPurchases(1))).join(QLatin1Char(',')), invoices);
        }
    }

    void createSendsTheBodyUnchanged()
    {
        PurchaseFixture fx;
        // Two lines, 2 × 1500 + 1 × 500, give the 3500 total checked below, with status "paid".
        const Json body = fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0}), Json::array({"p2", 1, 500.0})}), "paid");
        const PurchaseModel created = testing::await(fx.service().createPurchase(body));

        const auto request = fx.net.backend.lastRequest("POST", "/purchases/");
        QVERIFY(request);
        // The body must be the caller's JSON dumped unchanged, and an Idempotency-Key header is
        // added even though no options are passed.
        QCOMPARE(request->body, json::dump(body));
        QVERIFY(!request->header("Idempotency-Key").isEmpty());
        QVERIFY(!created.id.isEmpty());
        QCOMPARE(created.supplierName, std::optional<QString>("Acme Wholesale"));
        QCOMPARE(created.total, 3500.0);
        QCOMPARE(created.paymentStatus, QStringLiteral("paid"));
        QCOMPARE(created.items.size(), 2);
        // Line ids, product names and outstanding quantities come from the backend's reply, not
        // from the sent body.
        QVERIFY(created.items[0].id && created.items[1].id && *created.items[0].id != *created.items[1].id);
        QCOMPARE(created.items[0].productName, std::optional<QString>("Rice 1kg"));
        QCOMPARE(created.items[0].outstandingQuantity(), qint64(2));
    }

    // notes is left out of the receive body when empty and appended after items when given. LINE
    // is replaced with the real line id before the bodies are compared.
    void receiveSendsNotesOnlyWhenGiven_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no notes") << "" << QByteArray(R"({"items":[{"purchase_item_id":"LINE","quantity":3,"unit_cost":1450.5}]})");
        QTest::newRow("notes") << "Two cartons dented"
                               << QByteArray(R"({"items":[{"purchase_item_id":"LINE","quantity":3,"unit_cost":1450.5}],"notes":"Two cartons dented"})");
    }
    void receiveSendsNotesOnlyWhenGiven()
    {
        QFETCH(QString, notes);
        QFETCH(QByteArray, body);
        PurchaseFixture fx;
        const auto created = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 5, 1500.0})}))));
        const QString lineId = *created.items[0].id;

        const auto received = testing::await(fx.service().receivePurchase(created.id, receipt(lineId, 3, 1450.5), notes));

        const auto request = fx.net.backend.lastRequest("POST", "/purchases/" + created.id + "/receive/");
        QVERIFY(request);
        QCOMPARE(request->body, body.replace("LINE", lineId.toUtf8()));
        QCOMPARE(received.items[0].receivedQuantity, qint64(3));
        // Receiving 3 of 5 leaves 2 outstanding, so the delivery stays partial and isReceived
        // stays false.
        QCOMPARE(received.deliveryStatus, QStringLiteral("partial"));
        QVERIFY(!received.isReceived);
        // p1 starts at 10, as the last check of failuresReachTheCallerWithTheirText shows, so
        // receiving 3 gives 13.
        QCOMPARE(fx.stockOf("p1"), qint64(13));
    }

    void receivingEveryLineMarksThePurchaseReceived()
    {
        PurchaseFixture fx;
        const auto created = testing::await(fx.service().createPurchase(
            fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0}), Json::array({"p2", 4, 500.0})}))));
        Json items = receipt(*created.items[0].id, 2, 1500.0);
        // The unit cost may differ from the ordered price: 480 against 500.
        items.push_back(receipt(*created.items[1].id, 4, 480.0)[0]);
        const auto received = testing::await(fx.service().receivePurchase(created.id, items, QString()));
        QVERIFY(received.isReceived);
        QCOMPARE(received.deliveryStatus, QStringLiteral("received"));
        // Both lines are now fully received. p1 goes from 10 to 12, and p2 goes from 0 to 4.
        QCOMPARE(fx.stockOf("p1"), qint64(12));
        QCOMPARE(fx.stockOf("p2"), qint64(4));
    }

    void paymentAndVoidBodies()
    {
        PurchaseFixture fx;
        const auto created = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0})}))));

        const auto paid = testing::await(fx.service().recordPayment(created.id, "mobile_money", 1000));
        auto request = fx.net.backend.lastRequest("POST", "/purchases/" + created.id + "/record-payment/");
        QVERIFY(request);
        // The amount is written as a double. Paying 1000 on 2 × 1500 = 3000 leaves a balance of
        // 2000 with status "partial".
        QCOMPARE(request->body, QByteArray(R"({"amount":1000.0,"payment_method":"mobile_money"})"));
        QCOMPARE(paid.paidAmount, 1000.0);
        QCOMPARE(paid.balance, 2000.0);
        QCOMPARE(paid.paymentStatus, QStringLiteral("partial"));

        testing::await(fx.service().voidPurchase(created.id, "Ordered from the wrong supplier"));
        request = fx.net.backend.lastRequest("POST", "/purchases/" + created.id + "/void/");
        QVERIFY(request);
        QCOMPARE(request->body, QByteArray(R"({"void_reason":"Ordered from the wrong supplier"})"));
        QVERIFY((*fx.purchases->get(created.id))["is_void"] == Json(true));
    }

    // voidPurchase returns no model, so a plain-text 200 reply still succeeds, and it is sent
    // exactly once.
    void voidIgnoresTheReplyBody()
    {
        PurchaseFixture fx;
        fx.seed(1);
        fx.net.backend.scriptOnce("POST", "/purchases/1/void/", BackendReply::raw(200, "Voided", "text/plain"));
        testing::await(fx.service().voidPurchase("1", "Duplicate of INV-2 entered twice"));
        QCOMPARE(fx.net.backend.requestCount("POST", "/purchases/1/void/"), 1);
    }

    // Each row meets one backend refusal: a create without supplier_id, receiving 3 of a 2-unit
    // line, paying 3000.01 on a 3000 balance, and voiding an already voided purchase. The
    // backend's text reaches the caller unchanged.
    void failuresReachTheCallerWithTheirText_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("message");
        QTest::newRow("create without supplier") << "createPurchase" << "Supplier id: This field is required.";
        QTest::newRow("receive more than outstanding") << "receivePurchase"
                                                      << "Received quantity exceeds the outstanding quantity.";
        QTest::newRow("pay more than the balance") << "recordPayment" << "Payment exceeds the outstanding balance.";
        QTest::newRow("void twice") << "voidPurchase" << "Purchase is already voided.";
    }
    void failuresReachTheCallerWithTheirText()
    {
        QFETCH(QString, operation);
        QFETCH(QString, message);
        PurchaseFixture fx;
        // Setup gives one voided purchase for the void row and one open purchase, both for 2 of p1
        // at 1500.
        const auto created = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0})}))));
        testing::await(fx.service().voidPurchase(created.id, "Entered by mistake today"));
        const auto open = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 2, 1500.0})}))));

        QTest::ignoreMessage(QtDebugMsg, consoleLine(operation.toLatin1().constData()));
        QString text;
        if (operation == "createPurchase") {
            Json body = fx.purchaseBody(Json::array({Json::array({"p1", 1, 10.0})}));
            body.erase("supplier_id");
            text = failureText(fx.service().createPurchase(body));
        } else if (operation == "receivePurchase") {
            text = failureText(fx.service().receivePurchase(open.id, receipt(*open.items[0].id, 3, 1500.0), {}));
        } else if (operation == "recordPayment") {
            text = failureText(fx.service().recordPayment(open.id, "cash", 3000.01));
        } else {
            text = failureText(fx.service().voidPurchase(created.id, "Entered by mistake again"));
        }
        QCOMPARE(text, message);
        // No refused write may change p1's stock from its starting 10.
        QCOMPARE(fx.stockOf("p1"), qint64(10));
    }

    void unreadableReplyToAWriteFails()
    {
        PurchaseFixture fx;
        // A 201 reply that is an array, not an object, fails when read. The console line names
        // FormatException while the caller gets the generic text.
        fx.net.backend.scriptOnce("POST", "/purchases/", BackendReply::raw(201, R"([{"id":"1"}])"));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^PurchaseService\\.createPurchase error: FormatException: "));
        QCOMPARE(failureText(fx.service().createPurchase(Json::object())), QStringLiteral("Invalid data format received."));
    }

    void consoleLineCarriesTheFailureText()
    {
        PurchaseFixture fx;
        fx.net.backend.scriptOnce("POST", "/purchases/9/record-payment/", BackendReply::detail(403, "Not allowed"));
        // The console line carries the transport failure's generic 403 text, while the caller
        // receives the reply's own detail, "Not allowed".
        QTest::ignoreMessage(QtDebugMsg, "PurchaseService.recordPayment error: TransportFailure: Access forbidden. You don't have permission.");
        QCOMPARE(failureText(fx.service().recordPayment("9", "cash", 10)), QStringLiteral("Not allowed"));
    }

    void optingOutKeepsAWriteOutOfTheOfflineQueue_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::addColumn<QString>("message");
        QTest::newRow("default") << false << "No internet connection. Your change was saved and will be sent when the connection returns.";
        QTest::newRow("opted out") << true << "No internet connection. Please check your network.";
    }
    void optingOutKeepsAWriteOutOfTheOfflineQueue()
    {
        QFETCH(bool, skip);
        QFETCH(QString, message);
        // The shop database and offline queue are initialized before the backend starts refusing
        // connections.
        ScopedStore store;
        PurchaseFixture fx;
        DatabaseHelper::instance().initializeForShop(fx.net.shopId());
        OfflineQueueService::instance().initialize();
        fx.net.backend.refuse();
        const PurchaseRequestOptions options{.skipOfflineQueue = skip};

        QTest::ignoreMessage(QtDebugMsg, consoleLine("createPurchase"));
        QCOMPARE(failureText(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 1, 10.0})})), options)), message);
        QTest::ignoreMessage(QtDebugMsg, consoleLine("receivePurchase"));
        QCOMPARE(failureText(fx.service().receivePurchase("1", receipt("1", 1, 10.0), {}, options)), message);

        // By default both refused writes are queued and report the saved-for-later message, giving
        // 2 pending requests. With skipOfflineQueue set, the plain network message is reported and
        // nothing is queued.
        QCOMPARE(OfflineQueueService::instance().getPendingRequests().size(), size_t(skip ? 0 : 2));
    }

    void aRetriedReceiptWithItsKeyIsAppliedOnce()
    {
        PurchaseFixture fx;
        // The create also skips the queue, so only the two receive calls below are under test.
        const auto created = testing::await(fx.service().createPurchase(fx.purchaseBody(Json::array({Json::array({"p1", 5, 1500.0})})),
                                                                        {.skipOfflineQueue = true}));
        const PurchaseRequestOptions options{.skipOfflineQueue = true, .idempotencyKey = QStringLiteral("receipt-7f3a")};
        const Json items = receipt(*created.items[0].id, 5, 1500.0);

        const auto first = testing::await(fx.service().receivePurchase(created.id, items, {}, options));
        const auto retry = testing::await(fx.service().receivePurchase(created.id, items, {}, options));

        const auto requests = fx.net.backend.requests("POST", "/purchases/" + created.id + "/receive/");
        QCOMPARE(requests.size(), 2);
        QCOMPARE(requests[0].header("Idempotency-Key"), QByteArray("receipt-7f3a"));
        QCOMPARE(requests[1].header("Idempotency-Key"), QByteArray("receipt-7f3a"));
        QVERIFY(first.isReceived && retry.isReceived);
        // Both requests carry the caller's key, and the backend applies the receipt once. Stock
        // goes from 10 to 15, not 20, and the retry still returns the received purchase.
        QCOMPARE(fx.stockOf("p1"), qint64(15));
    }
};

TESOKA_TEST(PurchaseServiceTest);
#include "PurchaseServiceTest.moc"
