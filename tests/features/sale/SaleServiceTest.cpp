/*
 * Drives SaleService::createSale and getSales through SaleFixture's scripted backend, local
 * database and connectivity fake. Online cases inspect the posted body, its member order, number
 * format and headers. Offline and refused-connection cases check the locally stored sale, its
 * lines and one queued request. Failure cases check the text shown to the cashier and that nothing
 * was posted, stored or queued. cashSale and creditSale fill createSale's long argument list with
 * the two lines, so 250, 23 and 207 recur in the expectations.
 */
#include "SaleFixture.h"
#include "support/TestRunner.h"

#include "core/models/UserModel.h"
#include "features/sale/models/PriceChangedException.h"

#include <QTest>

// Needed for the Json columns in customerDetailsAreCleanedBeforeSending.
Q_DECLARE_METATYPE(Json)

namespace {

using Lines = QList<SaleItemModel>;

// Lines of subtotal 200 (10 % off: 20) and 50.
Lines twoLines()
{
    // p1 carries the 10 percent line discount and p2 none, per the comment above.
    return {SaleFixture::line("p1", 10), SaleFixture::line("p2")};
}

// The arguments run customer id, name, phone, lines, notes, amount paid, sale discount, method.
// With subtotal 250, the line discount 20 and the sale discount 23 leave 207, exactly what is
// paid, so change is 0.
QCoro::Task<SaleModel> cashSale(SaleService &service, Lines lines = twoLines(), double discount = 23,
                                double paid = 207)
{
    return service.createSale(std::nullopt, std::nullopt, std::nullopt, std::move(lines), std::nullopt, paid,
                              discount, PaymentMethod::cash);
}

// Credit sale to customer c-9 with a note and no phone, paying 0 of the 207 due.
QCoro::Task<SaleModel> creditSale(SaleService &service)
{
    return service.createSale(QStringLiteral("c-9"), QStringLiteral("Grace Namutebi"), std::nullopt, twoLines(),
                              QStringLiteral("Pay on Friday"), 0, 23, PaymentMethod::credit);
}

} // namespace

class SaleServiceTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // An online sale with a split payment. Members must appear in the fixed order shown, the name
    // is sent trimmed, money goes as reals such as 250.0, the date goes as the day only, and
    // change is 0 because 207 of 207 is paid. The raw byte checks also pin the number format,
    // which parsed values would hide.
    void theBodyCarriesTheAmountsInItsOrder()
    {
        SaleFixture fx;
        const QList<Json> payments{Json{{"payment_method", "CASH"}, {"amount", 107.0}},
                                   Json{{"payment_method", "CARD"}, {"amount", 100.0}, {"reference_number", "4421"}}};
        testing::await(fx.service().createSale(QStringLiteral("c-1"), QStringLiteral("  Grace  "),
                                               QStringLiteral("0700 111 222"), twoLines(), QStringLiteral("Gift"),
                                               207, 23, PaymentMethod::cash, payments));

        // QList::value gives a default request if nothing was posted, so a missing POST fails the
        // comparisons instead of indexing out of range.
        const RecordedRequest post = fx.salePosts().value(0);
        const Json body = post.json();
        QCOMPARE(keysOf(body), QStringList({"items", "subtotal", "total_discount", "total", "sale_date",
                                            "payment_method", "amount_paid", "client_request_id", "confirm_reprice",
                                            "payments", "change", "customer_id", "customer_name", "customer_phone",
                                            "notes"}));
        const QByteArray raw = post.body;
        // subtotal 250 is the line subtotals 200 + 50 before any discount. total_discount carries
        // only the sale discount 23, not p1's 20.
        QVERIFY2(raw.contains(R"("subtotal":250.0,"total_discount":23.0,"total":207.0,"sale_date":"2024-03-10",)"
                              R"("payment_method":"CASH","amount_paid":207.0,)"),
                 raw.constData());
        QVERIFY2(raw.contains(R"("confirm_reprice":false,"payments":[{"payment_method":"CASH","amount":107.0},)"
                              R"({"payment_method":"CARD","amount":100.0,"reference_number":"4421"}],"change":0.0,)"
                              R"("customer_id":"c-1","customer_name":"Grace","customer_phone":"0700 111 222",)"
                              R"("notes":"Gift"})"),
                 raw.constData());
        // A line sends its undiscounted subtotal 200 next to discount 10.0 percent and
        // discount_amount 20.0.
        const Json &first = body["items"][0];
        QCOMPARE(keysOf(first), QStringList({"product_id", "product_name", "product_sku", "quantity", "unit_price",
                                             "discount", "discount_amount", "subtotal"}));
        QCOMPARE(QByteArray::fromStdString(first.dump()),
                 QByteArray(R"({"product_id":"p1","product_name":"Rice 1kg","product_sku":"P1","quantity":1,)"
                            R"("unit_price":200.0,"discount":10.0,"discount_amount":20.0,"subtotal":200.0})"));
        // The backend's sales count of 1 shows that exactly one sale was recorded.
        QVERIFY(post.hasHeader("Idempotency-Key"));
        QCOMPARE(fx.sales->size(), 1);
    }

    // change is paid minus total, 0 - 207 = -207, and is sent negative rather than held at zero.
    void aCreditSaleSendsNothingPaidAndANegativeChange()
    {
        SaleFixture fx;
        testing::await(creditSale(fx.service()));
        const Json body = fx.salePosts().value(0).json();
        QCOMPARE(textOf(body["payment_method"]), QString(R"("CREDIT")"));
        QCOMPARE(textOf(body["amount_paid"]), QString("0.0"));
        QCOMPARE(textOf(body["change"]), QString("-207.0"));
    }

    // A blank name is sent as null and other names trimmed. An empty phone is sent as null. From
    // the longer phone, the trailing " ext" is dropped while digits, +, spaces, parentheses and
    // hyphens stay. Both the answered sale and the later listing must carry that cleaned phone.
    void customerDetailsAreCleanedBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<Json>("sentName");
        QTest::addColumn<Json>("sentPhone");
        QTest::newRow("blank name") << "   " << "" << Json() << Json();
        QTest::newRow("trimmed name") << " Okello " << "" << Json("Okello") << Json();
        QTest::newRow("phone kept to its characters") << "" << "+256 (700) 111-222 ext" << Json()
                                                      << Json("+256 (700) 111-222");
    }
    void customerDetailsAreCleanedBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(Json, sentName);
        QFETCH(Json, sentPhone);
        SaleFixture fx;
        const SaleModel sale = testing::await(fx.service().createSale(std::nullopt, name, phone, twoLines(),
                                                                      std::nullopt, 207, 23, PaymentMethod::cash));
        const Json body = fx.salePosts().value(0).json();
        QCOMPARE(textOf(json::member(body, "customer_name")), textOf(sentName));
        QCOMPARE(textOf(json::member(body, "customer_phone")), textOf(sentPhone));

        // The sale as answered and as listed later carries the phone it was sent with.
        const std::optional<QString> phoneRead =
            sentPhone.is_string() ? std::optional<QString>(json::toQString(sentPhone.get<std::string>())) : std::nullopt;
        QCOMPARE(sale.customerPhone, phoneRead);
        const QList<SaleModel> listed = testing::await(fx.service().getSales());
        QCOMPARE(listed.size(), 1);
        QCOMPARE(listed[0].customerPhone, phoneRead);
    }

    // Run once online and once offline. A 5-digit phone must stop the sale before anything is
    // posted, stored locally or queued.
    void aShortPhoneNumberStopsTheSale_data()
    {
        QTest::addColumn<QStringList>("kinds");
        QTest::newRow("online") << QStringList{"wifi"};
        QTest::newRow("offline") << QStringList{"none"};
    }
    void aShortPhoneNumberStopsTheSale()
    {
        QFETCH(QStringList, kinds);
        SaleFixture fx;
        fx.connectivity.fake.setKinds(kinds);
        QCOMPARE(failureText(fx.service().createSale(std::nullopt, QStringLiteral("Grace"), QStringLiteral("12345"),
                                                     twoLines(), std::nullopt, 207, 23, PaymentMethod::cash)),
                 QString("Phone number must be at least 10 digits"));
        QCOMPARE(fx.salePosts().size(), 0);
        QCOMPARE(fx.localSales().size(), size_t(0));
        QCOMPARE(fx.queued().size(), size_t(0));
    }

    // With no connection, the credit sale is never sent. It takes an OFFLINE- number from the
    // store clock's milliseconds and the status "pending", and it comes back without items. Its
    // two lines still go to the local line table and one POST is queued.
    void withoutAConnectionTheSaleIsStoredAndQueuedAtOnce()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        const SaleModel sale = testing::await(creditSale(fx.service()));

        QCOMPARE(fx.net.backend.requests().size(), 0);
        QCOMPARE(sale.receiptNumber, "OFFLINE-" + QString::number(fx.store.clock().currentDateTime().toMSecsSinceEpoch()));
        QCOMPARE(sale.paymentStatusStr, QString("pending"));
        QCOMPARE(sale.paymentMethodStr, QString("CREDIT"));
        QCOMPARE(sale.subtotal, 250.0);
        // Offline, totalDiscount 43 is the line discount 20 plus the sale discount 23, unlike the
        // 23 sent as total_discount online.
        QCOMPARE(sale.totalDiscount, 43.0);
        QCOMPARE(sale.total, 207.0);
        QCOMPARE(sale.amountPaid, 0.0);
        QCOMPARE(sale.shopId, fx.net.shopId());
        QCOMPARE(sale.customerName, std::optional<QString>("Grace Namutebi"));
        QCOMPARE(sale.saleDate, fx.store.clock().currentDateTime());
        QVERIFY(sale.items.isEmpty());

        const auto rows = fx.localSales();
        QCOMPARE(rows.size(), size_t(1));
        const QVariantMap &row = rows[0];
        QCOMPARE(row["id"].toString(), sale.id);
        QCOMPARE(row["sale_number"].toString(), sale.receiptNumber);
        QCOMPARE(row["customer_id"].toString(), QString("c-9"));
        QCOMPARE(row["total_amount"].toDouble(), 207.0);
        QCOMPARE(row["discount"].toDouble(), 43.0);
        QCOMPARE(row["payment_method"].toString(), QString("CREDIT"));
        QCOMPARE(row["payment_status"].toString(), QString("pending"));
        // The local row stores only the day of the clock's date-time.
        QCOMPARE(row["sale_date"].toString(), QString("2024-03-10"));
        QCOMPARE(row["shop_name"].toString(), QString("test-shop"));
        QCOMPARE(row["notes"].toString(), QString("Pay on Friday"));
        QVERIFY(row["payment_breakdown"].isNull());
        QCOMPARE(row["synced"].toInt(), 0);

        const auto lines = fx.localLines();
        QCOMPARE(lines.size(), size_t(2));
        // Local line ids are the sale id, "_item_" and the line's position, so they stay unique
        // per sale.
        QCOMPARE(lines[0]["id"].toString(), sale.id + "_item_0");
        QCOMPARE(lines[1]["id"].toString(), sale.id + "_item_1");
        QCOMPARE(lines[0]["sale_id"].toString(), sale.id);
        QCOMPARE(lines[0]["product_id"].toString(), QString("p1"));
        QCOMPARE(lines[0]["discount"].toDouble(), 10.0);
        // p1's local total 180 is its subtotal 200 less 10 percent.
        QCOMPARE(lines[0]["total"].toDouble(), 180.0);

        const auto queued = fx.queued();
        QCOMPARE(queued.size(), size_t(1));
        const QueuedRequest &request = queued[0];
        QCOMPARE(request.method, QString("POST"));
        QCOMPARE(request.url, QString("/sales/"));
        // Besides priority and retry count, the X-Local-Sale-ID header ties the queued POST to the
        // stored row, and the body keeps a client_request_id for the later send.
        QCOMPARE(request.priority, 100);
        QCOMPARE(request.maxRetries, 10);
        QCOMPARE(textOf(*request.headers), textOf(Json{{"X-Local-Sale-ID", sale.id.toStdString()}}));
        QCOMPARE(request.shopId, std::optional<QString>(fx.net.shopId()));
        QVERIFY(request.idempotencyKey && !request.idempotencyKey->isEmpty());
        QCOMPARE(json::stringOr(*request.body, "customer_name"), QString("Grace Namutebi"));
        QVERIFY((*request.body)["client_request_id"].is_string());
    }

    // The injected source counts uuid-1, uuid-2 and so on, which exposes the draw order. The first
    // sale draws its request id before its local id (uuid-1, then uuid-2). The retry supplies
    // "kept-id" as its request id, so it draws only uuid-3 for the local id.
    void theRequestAndTheLocalSaleTakeTheirIdsFromTheUuidSource()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        int drawn = 0;
        SaleService service(fx.net.client(), fx.net.secureStorage(), nullptr,
                            [&drawn] { return QStringLiteral("uuid-%1").arg(++drawn); });
        const SaleModel fresh = testing::await(cashSale(service));
        const SaleModel retried = testing::await(service.createSale(std::nullopt, std::nullopt, std::nullopt,
                                                                    twoLines(), std::nullopt, 207, 23,
                                                                    PaymentMethod::cash, std::nullopt,
                                                                    QStringLiteral("kept-id")));
        QCOMPARE(fresh.id, QString("uuid-2"));
        QCOMPARE(retried.id, QString("uuid-3"));
        const auto queued = fx.queued();
        QCOMPARE(queued.size(), size_t(2));
        QCOMPARE(json::stringOr(*queued[0].body, "client_request_id"), QString("uuid-1"));
        QCOMPARE(json::stringOr(*queued[1].body, "client_request_id"), QString("kept-id"));
    }

    // With shop data cleared, shopId becomes "unknown". The local row takes the shop name and the
    // cashier's first and last name from the stored user, and leaves address, phone and email
    // null. A cash sale paid in full is stored as "paid", not "pending".
    void withoutAStoredShopTheUsersShopNameIsKept()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        testing::await(fx.net.secureStorage().clearShopData());
        Json user = fx.net.session["user"];
        user["shop_name"] = "Corner Shop";
        user["first_name"] = "Amina";
        user["last_name"] = "Nakato";
        testing::await(fx.net.secureStorage().saveUserData(UserModel::fromJson(user)));

        const SaleModel sale = testing::await(cashSale(fx.service()));
        QCOMPARE(sale.shopId, QString("unknown"));
        QCOMPARE(sale.paymentStatusStr, QString("paid"));
        const QVariantMap row = fx.localSales().at(0);
        QCOMPARE(row["shop_name"].toString(), QString("Corner Shop"));
        QCOMPARE(row["cashier_name"].toString(), QString("Amina Nakato"));
        for (const char *column : {"shop_address", "shop_phone", "shop_email"})
            QVERIFY2(row[column].isNull(), column);
        QCOMPARE(fx.queued().size(), size_t(1));
    }

    // Connectivity reports a connection but the backend refuses it. The sale must still fall back
    // to local storage, with one row, two lines and exactly one queued request whose header names
    // the sale.
    void aRefusedConnectionStoresTheSaleUnderOneQueueRow()
    {
        SaleFixture fx;
        fx.net.backend.refuse();
        const SaleModel sale = testing::await(cashSale(fx.service()));
        QVERIFY(sale.receiptNumber.startsWith("OFFLINE-"));
        QCOMPARE(fx.localSales().size(), size_t(1));
        QCOMPARE(fx.localLines().size(), size_t(2));
        const auto queued = fx.queued();
        QCOMPARE(queued.size(), size_t(1));
        QCOMPARE(json::stringOr(*queued[0].headers, "X-Local-Sale-ID"), sale.id);
    }

    // The temporary trigger makes every insert into offline_queue abort. The sale row and its
    // lines must then be gone too, so the offline save must fail as one unit. The shown text keeps
    // a fixed prefix plus the database's message.
    void aFailingQueueInsertLeavesNothingOfTheSale()
    {
        SaleFixture fx;
        fx.connectivity.fake.setKinds({"none"});
        DatabaseHelper::instance().database().execute(
            "CREATE TEMP TRIGGER full_queue BEFORE INSERT ON main.offline_queue "
            "BEGIN SELECT RAISE(ABORT, 'queue is full'); END");
        const QString text = failureText(cashSale(fx.service()));
        QVERIFY2(text.startsWith("Failed to save sale offline: ") && text.contains("queue is full"), qPrintable(text));
        QCOMPARE(fx.localSales().size(), size_t(0));
        QCOMPARE(fx.localLines().size(), size_t(0));
        QCOMPARE(fx.queued().size(), size_t(0));
    }

    // Both products' current prices differ from the displayed 200 and 50. The sale must throw
    // PriceChangedException listing every change in line order, prices as text, and nothing may be
    // recorded, stored or queued. QFAIL catches a sale that goes through.
    void changedPricesRefuseTheSaleWithEveryChange()
    {
        SaleFixture fx;
        fx.setPrice("p1", "220.00");
        fx.setPrice("p2", "55.50");
        try {
            testing::await(cashSale(fx.service()));
            QFAIL("the sale was recorded");
        } catch (const PriceChangedException &refusal) {
            const QList<Json> changes = refusal.priceChanges();
            QCOMPARE(changes.size(), 2);
            QCOMPARE(textOf(changes[0]), QString(R"({"product_id":"p1","product_name":"Rice 1kg",)"
                                                 R"("displayed_unit_price":"200.00","current_unit_price":"220.00"})"));
            QCOMPARE(json::stringOr(changes[1], "current_unit_price"), QString("55.50"));
            QCOMPARE(getErrorMessage(refusal),
                     QString("Item prices changed. Confirm the revised prices before completing the sale."));
        }
        QCOMPARE(fx.sales->size(), 0);
        QCOMPARE(fx.localSales().size(), size_t(0));
        QCOMPARE(fx.queued().size(), size_t(0));
    }

    // A 409 with a message, or with an empty change list, shows that message; without one it shows
    // the generic text. An error member is used on other statuses, and a non-Json page gets the
    // generic text. A 201 whose body does not read as a sale fails with a prefix and the
    // FormatException detail, so rows ending in ": " compare only the start.
    void failedPostsTellTheCashierWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        QTest::newRow("409 without changes") << 409 << QByteArray(R"({"message":"Sale already voided"})")
                                             << "Sale already voided";
        QTest::newRow("409 with no changes listed")
            << 409 << QByteArray(R"({"message":"Stock changed","price_changes":[]})") << "Stock changed";
        QTest::newRow("409 without a message") << 409 << QByteArray("{}") << "Failed to create sale";
        QTest::newRow("error member") << 500 << QByteArray(R"({"error":"Database locked"})") << "Database locked";
        QTest::newRow("HTML page") << 502 << QByteArray("<!DOCTYPE html><p>Bad gateway</p>")
                                   << "Failed to create sale";
        QTest::newRow("unreadable sale") << 201 << QByteArray(R"({"id":"9"})")
                                         << "Failed to create sale: FormatException: ";
    }
    void failedPostsTellTheCashierWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        SaleFixture fx;
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::raw(status, reply));
        const QString shown = failureText(cashSale(fx.service()));
        QVERIFY2(text.endsWith(": ") ? shown.startsWith(text) : shown == text, qPrintable(shown));
        QCOMPARE(fx.localSales().size(), size_t(0));
        QCOMPARE(fx.queued().size(), size_t(0));
    }

    // With the POST held and the receive timeout at 300 ms, the wait ends in the network timeout
    // text. Unlike a refused connection, the sale is neither stored locally nor queued.
    void aReceiveTimeoutFailsWithoutStoringTheSale()
    {
        SaleFixture fx;
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(300);
        fx.net.backend.scriptOnce("POST", "/sales/", BackendReply::hold());
        QCOMPARE(failureText(cashSale(fx.service())),
                 QString("Network error: Connection timeout. Please check your internet connection."));
        QCOMPARE(fx.localSales().size(), size_t(0));
        QCOMPARE(fx.queued().size(), size_t(0));
        fx.net.backend.releaseHeldRequests();
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
TESOKA_TEST(SaleServiceTest);
#include "SaleServiceTest.moc"
