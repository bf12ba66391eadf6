/*
 * Checks how PurchaseModel reads a purchase record from JSON and writes it back. Each row of the
 * data-driven tests parses a small JSON text with fromJson and renders one field as text through
 * the field() lookup table. Another table lists records whose members have the wrong JSON kind,
 * and each must raise a FormatException that carries the generic format message. The write tests
 * compare the key order and exact dump of toJson, and what an empty record writes. init installs a
 * ManualClock fixed at readingTime before each test and cleanup clears it, so any default taken
 * from the current time is repeatable.
 */
#include "core/utils/Clock.h"
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/purchases/models/PurchaseModel.h"
#include "support/TestRunner.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

// Local time the ManualClock reports. The "missing purchase date is now" row expects it in full,
// and the empty-purchase write expects its date, 2025-03-05.
const QDateTime readingTime(QDate(2025, 3, 5), QTime(9, 30), Qt::LocalTime);

Json parsed(const QByteArray &text)
{
    return Json::parse(text.toStdString());
}

QString shown(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("<none>"));
}

QString shown(const std::optional<QDateTime> &time)
{
    // Present times go through the same IsoDateTime formatter as purchaseDate, so a Z-suffixed
    // input shows up as ".000Z" in the expected text.
    return time ? IsoDateTime::format(*time) : QStringLiteral("<none>");
}

QString shown(double number)
{
    // Twelve significant digits in 'g' form drop trailing zeros. For example, "3500.50" read as
    // 3500.5 renders as "3500.5", and 1500.0 renders as "1500".
    return QString::number(number, 'g', 12);
}

QString shown(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// One field of a read purchase as text, named as in the record ("items[0].quantity").
QString field(const PurchaseModel &p, const QString &name)
{
    using Read = std::function<QString(const PurchaseModel &)>;
    // Built once, on the first call. A name missing from the map makes std::map::at throw
    // std::out_of_range. The items[0] readers assume the purchase read at least one line.
    static const std::map<QString, Read> fields{
        {"id", [](auto &p) { return p.id; }},
        {"invoiceNumber", [](auto &p) { return shown(p.invoiceNumber); }},
        {"purchaseNumber", [](auto &p) { return p.purchaseNumber; }},
        {"purchaseDate", [](auto &p) { return IsoDateTime::format(p.purchaseDate); }},
        {"expectedDeliveryDate", [](auto &p) { return shown(p.expectedDeliveryDate); }},
        {"total", [](auto &p) { return shown(p.total); }},
        {"balance", [](auto &p) { return shown(p.balance); }},
        {"dueDate", [](auto &p) { return shown(p.dueDate); }},
        {"isVoid", [](auto &p) { return shown(p.isVoid); }},
        {"paymentStatus", [](auto &p) { return p.paymentStatus; }},
        {"supplierId", [](auto &p) { return shown(p.supplierId); }},
        {"supplierName", [](auto &p) { return shown(p.supplierName); }},
        {"itemCount", [](auto &p) { return QString::number(p.items.size()); }},
        {"items[0].id", [](auto &p) { return shown(p.items.at(0).id); }},
        {"items[0].productId", [](auto &p) { return p.items.at(0).productId; }},
        {"items[0].productName", [](auto &p) { return shown(p.items.at(0).productName); }},
        {"items[0].quantity", [](auto &p) { return QString::number(p.items.at(0).quantity); }},
        {"items[0].unitPrice", [](auto &p) { return shown(p.items.at(0).unitPrice); }},
        {"items[0].receivedQuantity", [](auto &p) { return QString::number(p.items.at(0).receivedQuantity); }},
    };
    return fields.at(name)(p);
}

QString dumped(const Json &value)
{
    // Values are compared as their serialized text, so QCOMPARE can print both sides when they
    // differ.
    return QString::fromStdString(value.dump());
}

QStringList keysOf(const Json &object)
{
    // Keys come out in the order items() visits them. writesMembersInOrder compares this order
    // against the expected write order.
    QStringList keys;
    for (const auto &item : object.items())
        keys << QString::fromStdString(item.key());
    return keys;
}

} // namespace

// Each private slot is a Qt Test case. A slot ending in _data fills a table, and the matching slot
// reads it row by row with QFETCH.
class PurchaseModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs before each test, so every row sees the same fixed now.
    void init() { Clock::setInstance(std::make_shared<ManualClock>(readingTime)); }
    // Clears the installed clock after each test, so later suites don't inherit the manual one.
    void cleanup() { Clock::setInstance(nullptr); }

    // Each row gives raw purchase JSON, a field() name and the expected text. The rows cover
    // defaults for missing or null members, numbers sent as text, unreadable numbers and flags,
    // date-only and unparsable dates, and supplier or product given either as a bare id or as a
    // nested record.
    void readsField_data()
    {
        QTest::addColumn<QByteArray>("purchase");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric id") << QByteArray(R"({"id":42})") << "id" << "42";
        // A missing id reads as the empty string, not as absent.
        QTest::newRow("missing id") << QByteArray("{}") << "id" << "";
        // With no purchase_date, the value is the manual clock's readingTime, formatted without a
        // zone because it is local time.
        QTest::newRow("missing purchase date is now") << QByteArray("{}") << "purchaseDate" << "2025-03-05T09:30:00.000";
        // A date-only value reads as midnight local time.
        QTest::newRow("date only") << QByteArray(R"({"purchase_date":"2025-01-31"})") << "purchaseDate"
                                   << "2025-01-31T00:00:00.000";
        // An unparsable optional date reads as absent. In failsOnWrongKinds, by contrast, a
        // malformed purchase_date or created_at fails.
        QTest::newRow("unparsable delivery date") << QByteArray(R"({"expected_delivery_date":"soon"})")
                                                  << "expectedDeliveryDate" << "<none>";
        QTest::newRow("delivery date") << QByteArray(R"({"expected_delivery_date":"2025-02-01T10:00:00Z"})")
                                       << "expectedDeliveryDate" << "2025-02-01T10:00:00.000Z";
        // Numeric text is parsed: "3500.50" becomes 3500.5.
        QTest::newRow("total as text") << QByteArray(R"({"total":"3500.50"})") << "total" << "3500.5";
        // An unreadable number or a boolean reads as 0 here. Wrongly kinded text members such as
        // invoice_number fail instead.
        QTest::newRow("balance unreadable") << QByteArray(R"({"balance":"abc"})") << "balance" << "0";
        QTest::newRow("balance a flag") << QByteArray(R"({"balance":true})") << "balance" << "0";
        // due_date is kept as the sent text with no date parsing, unlike the other date members.
        QTest::newRow("due date kept as sent") << QByteArray(R"({"due_date":"end of month"})") << "dueDate"
                                               << "end of month";
        // A null payment_status reads as the default "pending".
        QTest::newRow("status default") << QByteArray(R"({"payment_status":null})") << "paymentStatus" << "pending";
        QTest::newRow("void default") << QByteArray("{}") << "isVoid" << "false";
        // A numeric supplier id reads as its text form, "7".
        QTest::newRow("numeric supplier id") << QByteArray(R"({"supplier_id":7})") << "supplierId" << "7";
        // When supplier_id is null, a plain supplier value is taken as the id.
        QTest::newRow("supplier as id") << QByteArray(R"({"supplier_id":null,"supplier":"s9"})") << "supplierId"
                                        << "s9";
        // A nested supplier record supplies the id, rendered as text.
        QTest::newRow("supplier record's id") << QByteArray(R"({"supplier":{"id":12,"name":"Acme"}})")
                                              << "supplierId" << "12";
        QTest::newRow("supplier record's name") << QByteArray(R"({"supplier_name":null,"supplier":{"name":"Acme"}})")
                                                << "supplierName" << "Acme";
        // A non-null supplier_name wins over the nested supplier record's name.
        QTest::newRow("supplier name first") << QByteArray(R"({"supplier_name":"Bolt","supplier":{"name":"Acme"}})")
                                             << "supplierName" << "Bolt";
        // An items member that is not an array yields no lines rather than a failure. A non-object
        // element inside an array does fail.
        QTest::newRow("items not a list") << QByteArray(R"({"items":{"id":1}})") << "itemCount" << "0";
        QTest::newRow("line numeric id") << QByteArray(R"({"items":[{"id":5}]})") << "items[0].id" << "5";
        QTest::newRow("line without id") << QByteArray(R"({"items":[{}]})") << "items[0].id" << "<none>";
        // A nested product record supplies both productId and productName, as the next row checks.
        QTest::newRow("product record") << QByteArray(R"({"items":[{"product":{"id":"p3","name":"Soap"}}]})")
                                        << "items[0].productId" << "p3";
        QTest::newRow("product record's name") << QByteArray(R"({"items":[{"product":{"id":"p3","name":"Soap"}}]})")
                                               << "items[0].productName" << "Soap";
        // A bare numeric product value reads as the product id "3".
        QTest::newRow("product as id") << QByteArray(R"({"items":[{"product":3}]})") << "items[0].productId" << "3";
        // Surrounding blanks are trimmed before the number is parsed, so " 1500 " reads as 1500.
        QTest::newRow("price with blanks") << QByteArray(R"({"items":[{"unit_price":" 1500 "}]})")
                                           << "items[0].unitPrice" << "1500";
        QTest::newRow("price not a number") << QByteArray(R"({"items":[{"unit_price":"abc"}]})")
                                            << "items[0].unitPrice" << "0";
        // A null quantity reads as 0. Fractional, whole-valued float and text quantities are
        // refused in failsOnWrongKinds.
        QTest::newRow("quantity null") << QByteArray(R"({"items":[{"quantity":null}]})") << "items[0].quantity" << "0";
        QTest::newRow("received") << QByteArray(R"({"items":[{"received_quantity":3}]})")
                                  << "items[0].receivedQuantity" << "3";
    }
    void readsField()
    {
        QFETCH(QByteArray, purchase);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The leading :: selects the free field() function, because the QFETCH local named field
        // hides it.
        QCOMPARE(::field(PurchaseModel::fromJson(parsed(purchase)), field), expected);
    }

    // The quantities are strict: 2.0 and "2" are refused just like 2.5. Members the written record
    // never carries, such as void_reason, actual_delivery_date, created_at and updated_at, are
    // still checked when present. A top-level array is refused outright.
    void failsOnWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("purchase");
        QTest::newRow("quantity 2.5") << QByteArray(R"({"items":[{"quantity":2.5}]})");
        QTest::newRow("quantity 2.0") << QByteArray(R"({"items":[{"quantity":2.0}]})");
        QTest::newRow("quantity as text") << QByteArray(R"({"items":[{"quantity":"2"}]})");
        QTest::newRow("received 1.5") << QByteArray(R"({"items":[{"received_quantity":1.5}]})");
        QTest::newRow("line not an object") << QByteArray(R"({"items":[5]})");
        QTest::newRow("product name a number") << QByteArray(R"({"items":[{"product_name":7}]})");
        QTest::newRow("malformed purchase date") << QByteArray(R"({"purchase_date":"31/01/2025"})");
        QTest::newRow("purchase date a number") << QByteArray(R"({"purchase_date":20250131})");
        QTest::newRow("delivery date a number") << QByteArray(R"({"expected_delivery_date":1})");
        QTest::newRow("invoice a number") << QByteArray(R"({"invoice_number":1001})");
        QTest::newRow("status a number") << QByteArray(R"({"payment_status":1})");
        QTest::newRow("due date a number") << QByteArray(R"({"due_date":30})");
        QTest::newRow("void flag as text") << QByteArray(R"({"is_void":"false"})");
        QTest::newRow("received flag a number") << QByteArray(R"({"is_received":1})");
        QTest::newRow("void reason a number") << QByteArray(R"({"void_reason":5})");
        QTest::newRow("actual delivery a flag") << QByteArray(R"({"actual_delivery_date":true})");
        QTest::newRow("created at malformed") << QByteArray(R"({"created_at":"yesterday"})");
        QTest::newRow("updated at a number") << QByteArray(R"({"updated_at":0})");
        QTest::newRow("not an object") << QByteArray(R"(["p1"])");
    }
    void failsOnWrongKinds()
    {
        QFETCH(QByteArray, purchase);
        // The test passes only when fromJson throws a FormatException. Any other exception type
        // escapes the catch and errors the test, and a read that doesn't throw reaches QFAIL.
        try {
            PurchaseModel::fromJson(parsed(purchase));
            QFAIL("the purchase was read");
        } catch (const FormatException &e) {
            // getErrorMessage turns the exception into the user-facing text, which is the same
            // generic message for every row.
            QCOMPARE(getErrorMessage(e), QStringLiteral("Invalid data format received."));
        }
    }

    // Members that are read but never written accept null. Unknown members such as shop_id, or an
    // object-valued created_by_id, are ignored. The check is simply that the read succeeds and
    // keeps the id.
    void droppedMembersMayBeNull()
    {
        const auto purchase = PurchaseModel::fromJson(parsed(
            R"({"id":"9","void_reason":null,"actual_delivery_date":null,"created_at":null,"updated_at":"2025-01-01T08:00:00Z","shop_id":4,"created_by_id":{"id":1}})"));
        QCOMPARE(purchase.id, QStringLiteral("9"));
    }

    void writesMembersInOrder()
    {
        // Worked example of toJson. Both dates are cut to date only, "2025-01-31T23:30:00"
        // becoming "2025-01-31". Text amounts become numbers, so "3500.00" becomes 3500.0, and
        // tax_amount, discount_amount and notes take defaults. supplier_id 12 is written as the
        // text "12". The id, purchase_number, is_void, balance and supplier_name members are not
        // written, and neither are line ids. The second line takes p2 from its nested product,
        // writes 0.0 for its missing total_price and turns its text discount "5" into 5.0.
        const auto purchase = PurchaseModel::fromJson(parsed(R"({
            "id": "9", "purchase_number": "PO-1", "invoice_number": "INV-7",
            "purchase_date": "2025-01-31T23:30:00", "expected_delivery_date": "2025-02-03T08:00:00Z",
            "subtotal": "3500.00", "total": 3500, "total_amount": "3500", "due_date": "2025-02-28",
            "is_void": true, "paid_amount": "1000", "balance": "2500", "payment_status": "partial",
            "payment_method": "mobile_money", "delivery_status": "partial", "is_received": false,
            "supplier_id": 12, "supplier_name": "Acme",
            "items": [{"id": 1, "product_id": "p1", "quantity": 2, "unit_price": "1500", "total_price": "3000",
                       "received_quantity": 1},
                      {"product": {"id": "p2", "name": "Soap"}, "quantity": 1, "unit_price": 500, "discount": "5"}]})"));
        const Json written = purchase.toJson();
        QCOMPARE(keysOf(written),
                 QStringList({"invoice_number", "purchase_date", "expected_delivery_date", "subtotal", "tax_amount",
                              "discount_amount", "total", "total_amount", "due_date", "paid_amount", "payment_status",
                              "payment_method", "delivery_status", "is_received", "notes", "supplier_id", "items"}));
        QCOMPARE(QString::fromStdString(written.dump()),
                 QStringLiteral(R"({"invoice_number":"INV-7","purchase_date":"2025-01-31","expected_delivery_date":"2025-02-03",)"
                                R"("subtotal":3500.0,"tax_amount":0.0,"discount_amount":0.0,"total":3500.0,"total_amount":3500.0,)"
                                R"("due_date":"2025-02-28","paid_amount":1000.0,"payment_status":"partial","payment_method":"mobile_money",)"
                                R"("delivery_status":"partial","is_received":false,"notes":null,"supplier_id":"12","items":[)"
                                R"({"product_id":"p1","quantity":2,"unit_price":1500.0,"total_price":3000.0,"discount":0.0,"received_quantity":1},)"
                                R"({"product_id":"p2","quantity":1,"unit_price":500.0,"total_price":0.0,"discount":5.0,"received_quantity":0}]})"));
        // Outstanding quantity is quantity 2 minus received 1, which gives 1.
        QCOMPARE(purchase.items.at(0).outstandingQuantity(), qint64(1));
    }

    // Reading an empty object and writing it back gives null for absent optional members and
    // today's manual-clock date for purchase_date. It also gives the defaults "cash" and "pending"
    // and an empty items array.
    void emptyPurchaseWritesNulls()
    {
        const Json written = PurchaseModel::fromJson(Json::object()).toJson();
        QCOMPARE(dumped(written["invoice_number"]), dumped(Json()));
        QCOMPARE(dumped(written["purchase_date"]), dumped(Json("2025-03-05")));
        QCOMPARE(dumped(written["expected_delivery_date"]), dumped(Json()));
        QCOMPARE(dumped(written["supplier_id"]), dumped(Json()));
        QCOMPARE(dumped(written["payment_method"]), dumped(Json("cash")));
        QCOMPARE(dumped(written["delivery_status"]), dumped(Json("pending")));
        QCOMPARE(dumped(written["items"]), dumped(Json::array()));
    }
};

TESOKA_TEST(PurchaseModelTest);
#include "PurchaseModelTest.moc"
