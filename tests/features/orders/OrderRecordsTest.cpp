/*
 * Exercises the order layer beneath the screens. It covers ShopOrderModel::fromJson and the
 * FormatException it throws on bad members, and StatusInfo's status table. It also covers
 * OrdersService's list and single-order requests against the fixture's backend double, the cart
 * notifier's index-based edits, and the order placement with its Idempotency-Key header. Parsing
 * cases start from validOrder and change one member through withMember. Placement cases read the
 * POSTs the backend double recorded to compare bodies and keys across attempts.
 */
#include "OrderFixture.h"

#include "core/utils/ErrorMessages.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// An order with only an id, number, status and creation time. The reader accepts it, and with no
// subtotal or total both read as 0, which readsAnOrderStrictly checks for total on every row that
// parses.
const QByteArray validOrder = R"({"id": "o1", "order_number": "ORD-1", "status": "pending",
    "created_at": "2025-06-01T07:30:00+03:00"})";

// Parses base, then either erases key or replaces it with value parsed as JSON. value must
// therefore be JSON text, such as R"("soon")" for a string; "(absent)" is not valid JSON, so it
// cannot clash with a real value.
Json withMember(const QByteArray &base, const char *key, const QByteArray &value)
{
    Json order = Json::parse(base.toStdString());
    if (value == "(absent)")
        order.erase(key);
    else
        order[key] = Json::parse(value.toStdString());
    return order;
}

} // namespace

// The stock-order records and their strict reader, the status table, the
// client's requests, the cart holder and the placement.
class OrderRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsAnOrderStrictly_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value"); // JSON, or "(absent)"
        QTest::addColumn<QString>("outcome"); // "fails", or what the member reads
        QTest::newRow("numeric id") << QByteArray("id") << QByteArray("7") << "fails";
        QTest::newRow("no created_at") << QByteArray("created_at") << QByteArray("(absent)") << "fails";
        QTest::newRow("created_at not a date") << QByteArray("created_at") << QByteArray(R"("soon")") << "fails";
        // A subtotal sent as text is read as a number, and text that does not parse gives 0
        // instead of failing. This differs from id and created_at, which fail on the wrong type or
        // on a missing or unreadable date.
        QTest::newRow("subtotal as text") << QByteArray("subtotal") << QByteArray(R"("12000.00")") << "12000";
        QTest::newRow("subtotal unreadable") << QByteArray("subtotal") << QByteArray(R"("n/a")") << "0";
        QTest::newRow("items null") << QByteArray("items") << QByteArray("null") << "0 lines";
        // Line quantities must be JSON integers: 2.0 and "2" both fail, while 2 gives one line. A
        // null items member gives no lines.
        QTest::newRow("a line of 2.0") << QByteArray("items")
                                       << QByteArray(R"([{"id": "l", "product_name": "x", "quantity": 2.0}])") << "fails";
        QTest::newRow("a line of \"2\"") << QByteArray("items")
                                         << QByteArray(R"([{"id": "l", "product_name": "x", "quantity": "2"}])") << "fails";
        QTest::newRow("a line of 2") << QByteArray("items")
                                     << QByteArray(R"([{"id": "l", "product_name": "x", "quantity": 2}])") << "1 lines";
        // shop_name and paid_at are absent from validOrder, but once present they are checked: a
        // number for the name, or a date that is not ISO, fails the order.
        QTest::newRow("checked member of another type") << QByteArray("shop_name") << QByteArray("3") << "fails";
        QTest::newRow("checked date not ISO") << QByteArray("paid_at") << QByteArray(R"("yesterday")") << "fails";
        QTest::newRow("notes of another type") << QByteArray("notes") << QByteArray("false") << "fails";
    }
    void readsAnOrderStrictly()
    {
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, outcome);
        const Json json = withMember(validOrder, key.constData(), value);
        QString result;
        try {
            const ShopOrderModel order = ShopOrderModel::fromJson(json);
            // Items rows report the line count, and all other rows report the subtotal through
            // QString::number, so 12000.0 prints as "12000".
            result = key == "items" ? QStringLiteral("%1 lines").arg(order.items.size())
                                    : QString::number(order.subtotal);
            QCOMPARE(order.total, 0.0); // missing total
        } catch (const FormatException &) {
            result = QStringLiteral("fails");
        }
        QCOMPARE(result, outcome);
    }

    void aZonedTimeStaysInUtc()
    {
        // validOrder's 07:30 at +03:00 is kept as 04:30 with a UTC time spec, not as local time or
        // with its offset.
        const ShopOrderModel order = ShopOrderModel::fromJson(Json::parse(validOrder.toStdString()));
        QCOMPARE(order.createdAt.timeSpec(), Qt::UTC);
        QCOMPARE(order.createdAt.time(), QTime(4, 30));
    }

    void statusesMatchExactly_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("description");
        QTest::newRow("confirmed") << "confirmed" << "Confirmed" << "check_circle" << "Please make payment";
        QTest::newRow("delivered") << "delivered" << "Delivered" << "done_all" << "";
        // The lookup is exact. "Pending" and "on_hold" both fall to the fallback entry with the
        // help_outline icon, whose label is the status text as given.
        QTest::newRow("capitalised") << "Pending" << "Pending" << "help_outline" << "";
        QTest::newRow("unknown") << "on_hold" << "on_hold" << "help_outline" << "";
    }
    void statusesMatchExactly()
    {
        QFETCH(QString, status);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QString, description);
        const StatusInfo info = StatusInfo::forStatus(status);
        QCOMPARE(info.label, label);
        QCOMPARE(info.icon, icon);
        // A status without a description yields nullopt, which compares here as an empty string.
        QCOMPARE(info.description.value_or(QString()), description);
        // The fallback grey 0xFF9E9E9E is checked only for the unknown rows.
        if (icon == QLatin1String("help_outline"))
            QCOMPARE(info.color, QColor(0xFF9E9E9E));
    }

    void readsListReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("outcome");
        const QByteArray order = R"({"id": "o1", "order_number": "1", "status": "paid", "created_at": "2025-01-01T00:00:00Z"})";
        // A list reply may be {"results": [...]} or a bare array. An object without results reads
        // as no orders. A results member that is not a list, or any order that fails the strict
        // reader, fails the whole request.
        QTest::newRow("results") << QByteArray(R"({"results": [)" + order + "]}") << "1";
        QTest::newRow("bare array") << QByteArray("[" + order + "]") << "1";
        QTest::newRow("object without results") << QByteArray(R"({"count": 0})") << "0";
        QTest::newRow("results not a list") << QByteArray(R"({"results": 3})") << "fails";
        QTest::newRow("numeric id") << QByteArray(R"([{"id": 1}])") << "fails";
    }
    void readsListReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, outcome);
        OrderFixture f;
        f.fx.backend.scriptOnce("GET", "/orders/", BackendReply::raw(200, reply));
        QString result;
        try {
            result = QString::number(testing::await(f.service().getOrders()).size());
        } catch (const std::exception &) {
            result = QStringLiteral("fails");
        }
        QCOMPARE(result, outcome);
    }

    void requestsCarryTheStatusAndTheIdAsOneSegment()
    {
        OrderFixture f;
        // An order whose id contains a slash, fetched by that id below.
        f.seed({{"id", "a/b"}});
        testing::await(f.service().getOrders());
        testing::await(f.service().getOrders(QStringLiteral("pending")));
        // No status sends an empty query, and "pending" sends "status=pending".
        QCOMPARE(f.listQueries(), QStringList({"", "status=pending"}));
        QCOMPARE(testing::await(f.service().getOrder(QStringLiteral("a/b"))).id, QStringLiteral("a/b"));
        // The id reaches the backend as the single segment a%2Fb, and the order comes back with
        // its id undecoded.
        QCOMPARE(f.fx.backend.requestCount("GET", "/orders/a%2Fb/"), 1);
    }

    void theCartHolderKeepsItsRules()
    {
        OrderFixture f;
        orders::CartNotifier &cart = f.cart();
        // Lines are indexed from 0 in insertion order, so A=0, B=1 and C=2. removeItem(3) is past
        // the end and changes nothing, and itemCount is 3 because it counts lines, not the 6
        // units.
        f.addLine(QStringLiteral("A"), 100, 1);
        f.addLine(QStringLiteral("B"), 200, 2);
        f.addLine(QStringLiteral("C"), 300, 3);
        cart.removeItem(3);
        QCOMPARE(cart.state().itemCount(), 3);
        // Removing index 1 drops B, and the remaining lines keep their order: A, then C.
        cart.removeItem(1);
        QCOMPARE(cart.state().items.size(), 2);
        QCOMPARE(cart.state().items[0].productName, QStringLiteral("A"));
        QCOMPARE(cart.state().items[1].productName, QStringLiteral("C"));
        // Index 1 is now C, so 5 × 300 gives a line total of 1500, and the subtotal is 100 + 1500
        // = 1600. The total equals the subtotal here.
        cart.updateQuantity(1, 5);
        QCOMPARE(cart.state().items[1].totalPrice, 1500.0);
        QCOMPARE(cart.state().subtotal(), 1600.0);
        QCOMPARE(cart.state().total(), 1600.0);
        // Index 7 is out of range and ignored. A quantity of 0 at index 0 removes A rather than
        // keeping a zero line, leaving only C.
        cart.updateQuantity(7, 5);
        cart.updateQuantity(0, 0);
        QCOMPARE(cart.state().items.size(), 1);
        QCOMPARE(cart.state().items[0].productName, QStringLiteral("C"));
        // Empty arguments are stored as present, empty texts, not as nullopt.
        cart.updateContactInfo({}, {}, {}, {});
        QCOMPARE(cart.state().contactName, std::optional<QString>(QString()));
        QCOMPARE(cart.state().notes, std::optional<QString>(QString()));
        cart.clear();
        // clear returns the whole state, contact texts included, to a default-constructed
        // CartState.
        QCOMPARE(cart.state(), orders::CartState{});
    }

    void signingOutDropsTheOrdersTheCartAndThePlacement()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("A"), 100, 1);
        // Reading the All list and the placement creates their providers, so that the cart, the
        // placement and the list all exist before the drop.
        auto &all = f.fx.container.read(ordersListProvider, QString());
        f.placement();
        QTRY_VERIFY(!all.value().isLoading());
        f.fx.container.dropShopData();
        // dropShopData removes all three providers. Reading the cart afterwards builds a new one,
        // which starts empty.
        QVERIFY(!f.fx.container.exists(orders::cartProvider));
        QVERIFY(!f.fx.container.exists(orderPlacementProvider));
        QVERIFY(!f.fx.container.exists(ordersListProvider, QString()));
        QVERIFY(f.cart().state().items.isEmpty());
    }

    void anEmptyCartIsNotPlaced()
    {
        OrderFixture f;
        // With nothing in the cart, placeOrder resolves to false and sets the error text without
        // sending any POST.
        QVERIFY(!testing::await(f.placement().placeOrder()));
        QCOMPARE(f.placement().state().error, std::optional<QString>(QStringLiteral("Cart is empty")));
        QCOMPARE(f.fx.backend.requestCount("POST", "/orders/"), 0);
    }

    void aPlacementSendsTheLinesAndEmptyTexts()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        // The All list is created and loaded first so that its refetch after placing shows up as a
        // second query.
        auto &all = f.fx.container.read(ordersListProvider, QString());
        QTRY_VERIFY(!all.value().isLoading());
        QVERIFY(testing::await(f.placement().placeOrder()));
        // Each line is sent with float unit and total prices (2 × 95000 = 190000.0) and an integer
        // quantity. The four texts are sent as empty strings when the cart holds none.
        QCOMPARE(QString::fromStdString(f.fx.backend.lastRequest("POST", "/orders/")->json().dump()),
                 QStringLiteral(R"({"items":[{"product_name":"Rice 25kg","unit_price":95000.0,"quantity":2,)"
                                R"("total_price":190000.0}],"notes":"","contact_name":"","contact_phone":"",)"
                                R"("delivery_address":""})"));
        // The placed order comes back as the backend double's first order number.
        QCOMPARE(f.placement().state().placedOrder->orderNumber, QStringLiteral("ORD-00001"));
        // A successful placement empties the cart.
        QVERIFY(f.cart().state().items.isEmpty());
        QTRY_COMPARE(f.listQueries().size(), 2); // every list is fetched again
        // reset returns the placement state to a default-constructed OrderPlacementState.
        f.placement().reset();
        QCOMPARE(f.placement().state(), OrderPlacementState{});
    }

    void aLostReplyIsPlacedAgainUnderTheSameKey()
    {
        OrderFixture f;
        // The receive timeout of 150 ms is shorter than the wait before the scripted reply, so the
        // client gives up while the backend still stores the order.
        AppDurations::current().receiveTimeout = std::chrono::milliseconds(150);
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        f.fx.backend.scriptOnce("POST", "/orders/", BackendReply::route().after(400));
        QVERIFY(!testing::await(f.placement().placeOrder()));
        QVERIFY(f.placement().state().error.has_value());
        QCOMPARE(f.cart().state().items.size(), 1); // the cart stays
        QTRY_COMPARE(f.orders->size(), 1);          // applied after all
        // The second attempt succeeds, and the backend still holds one order, so the repeated POST
        // did not create a second one.
        QVERIFY(testing::await(f.placement().placeOrder()));
        const auto posts = f.fx.backend.requests("POST", "/orders/");
        QCOMPARE(posts.size(), 2);
        // Both POSTs carry the same key, because the lines did not change between the attempts.
        QCOMPARE(posts[0].header("Idempotency-Key"), posts[1].header("Idempotency-Key"));
        QCOMPARE(f.orders->size(), 1);
    }

    void otherLinesOrARefusalTakeAFreshKey()
    {
        OrderFixture f;
        f.addLine(QStringLiteral("Rice 25kg"), 95000, 2);
        // Two 502 replies with an HTML body answer the first two POSTs.
        f.fx.backend.script("POST", "/orders/", BackendReply::html(502, "<html>busy</html>"), 2);
        QVERIFY(!testing::await(f.placement().placeOrder()));
        // The quantity changes from 2 to 3 between the first two attempts, so the second POST
        // takes a new key.
        f.cart().updateQuantity(0, 3);
        QVERIFY(!testing::await(f.placement().placeOrder()));
        // The third POST meets a 400 whose detail text becomes the placement error, and the fourth
        // reaches the stock route and succeeds.
        f.fx.backend.scriptOnce("POST", "/orders/", BackendReply::detail(400, QStringLiteral("Closed")));
        QVERIFY(!testing::await(f.placement().placeOrder()));
        QCOMPARE(f.placement().state().error, std::optional<QString>(QStringLiteral("Closed")));
        QVERIFY(testing::await(f.placement().placeOrder()));
        // Four POSTs were sent, one for each placeOrder call.
        const auto posts = f.fx.backend.requests("POST", "/orders/");
        QCOMPARE(posts.size(), 4);
        QVERIFY(posts[0].header("Idempotency-Key") != posts[1].header("Idempotency-Key")); // other lines
        QCOMPARE(posts[1].header("Idempotency-Key"), posts[2].header("Idempotency-Key"));  // a 5xx keeps it
        QVERIFY(posts[2].header("Idempotency-Key") != posts[3].header("Idempotency-Key")); // a 4xx drops it
    }
};

TESOKA_TEST(OrderRecordsTest);
#include "OrderRecordsTest.moc"
