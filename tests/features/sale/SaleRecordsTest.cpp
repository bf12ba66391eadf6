/*
 * Checks how sale, sale line and receipt records are read from Json and written back, and how
 * payment methods are spelled. Three builders each give a complete, valid record. patched then
 * changes or removes one member, so each data row alters a single field of an otherwise good
 * reply. readRecord picks the fromJson that matches the row's record kind. Lenient rows compare
 * the field that was read, strict rows expect FormatException, and round-trip checks write with
 * toJson, read again, and compare equality, hash and member names.
 */
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "features/sale/models/PaymentMethod.h"
#include "features/sale/models/PriceChangedException.h"
#include "features/sale/models/ReceiptModel.h"
#include "features/sale/models/SaleModel.h"
#include "support/TestRunner.h"

#include <QTest>

// Every type used in a QTest data column must be known to the meta-type system before addColumn
// and QFETCH can carry it.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(PaymentMethod)
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// unit_price is numeric text while the other money members are numbers, so one read covers both
// paths. writtenRecordsReadBackEqual expects the line writer to emit this same set of member
// names.
Json lineJson()
{
    return Json{{"id", 11},           {"product_id", "p-1"},    {"product_name", "Bar Soap"},
                {"quantity", 2},      {"unit_price", "2500.00"}, {"cost_price", 1800},
                {"subtotal", 5000},   {"discount", 10},         {"discount_amount", 500},
                {"total_price", 4500}, {"product_image", nullptr}, {"product_code", "SOAP-1"},
                {"unit_symbol", "pc"}};
}

// The amounts agree: subtotal 5000 minus discount 500 gives total 4500, and 5000 is paid.
// customerPhone is camelCase among snake_case keys, and the round trip expects toJson to emit
// exactly these names, so the writer must keep that spelling.
Json saleJson()
{
    return Json{{"id", "s-1"},
                {"invoice_number", "INV-0001"},
                {"items", Json::array({lineJson()})},
                {"subtotal", 5000},
                {"discount_amount", 500},
                {"tax_amount", 0},
                {"total", 4500},
                {"payment_status", "paid"},
                {"payment_method", "CASH"},
                {"paid_amount", 5000},
                {"balance", 0},
                {"sale_date", "2024-03-10T12:30:00Z"},
                {"shop_id", "shop-1"},
                {"created_by_id", "u-1"},
                {"customer_name", "Amina"},
                {"customerPhone", "+256700000001"},
                {"notes", "deliver"},
                {"is_void", false},
                {"voided_at", nullptr},
                {"void_reason", nullptr},
                {"created_at", "2024-03-10T12:30:01.250Z"}};
}

// The receipt uses camelCase keys, unlike the sale. saleDate carries a +03:00 offset, so the round
// trip can show 15:30 local written back as 12:30 UTC. change 500 is amountPaid 5000 minus total
// 4500.
Json receiptJson()
{
    return Json{{"receiptNumber", "INV-0001"},
                {"saleDate", "2024-03-10T15:30:00+03:00"},
                {"shopName", "Corner Shop"},
                {"shopAddress", "Plot 4, Kampala"},
                {"shopPhone", "+256700000000"},
                {"shopEmail", nullptr},
                {"cashierName", "Jane"},
                {"items", Json::array({lineJson()})},
                {"subtotal", 5000},
                {"totalDiscount", 500},
                {"taxAmount", 0},
                {"total", 4500},
                {"paymentMethod", "cash"},
                {"amountPaid", 5000},
                {"change", 500},
                {"customerName", nullptr},
                {"customerPhone", nullptr},
                {"notes", nullptr},
                {"footerMessage", "Thank you"}};
}

// Any kind other than line or receipt, including "sale", yields the sale record.
Json recordJson(const QString &record)
{
    if (record == QLatin1String("line"))
        return lineJson();
    if (record == QLatin1String("receipt"))
        return receiptJson();
    return saleJson();
}

// The record with one member replaced, or removed when `present` is false.
Json patched(Json json, const QByteArray &key, const Json &value, bool present = true)
{
    // json is taken by value, so each call edits a fresh copy and the builders' records stay
    // intact from row to row.
    if (present)
        json[key.toStdString()] = value;
    else
        json.erase(key.toStdString());
    return json;
}

// The parsed result is discarded, because callers only care whether fromJson throws.
void readRecord(const QString &record, const Json &json)
{
    if (record == QLatin1String("line"))
        SaleItemModel::fromJson(json);
    else if (record == QLatin1String("receipt"))
        ReceiptModel::fromJson(json);
    else
        SaleModel::fromJson(json);
}

// Keeps a written member's Json form, quotes included, so "mixed" as text can be told apart from
// other kinds.
QString dumped(const Json &value)
{
    return QString::fromUtf8(json::dump(value));
}

// Member names in iteration order, used to compare what a writer emits against the builder's
// record.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (const auto &[key, value] : object.items())
        keys << QString::fromStdString(key);
    return keys;
}

// Overrides only the amounts and the void flag that paymentStatus reads; paymentStatusStr keeps
// the "paid" read from the record.
SaleModel sale(double total, double amountPaid, bool isVoided = false)
{
    SaleModel sale = SaleModel::fromJson(saleJson());
    sale.total = total;
    sale.amountPaid = amountPaid;
    sale.isVoided = isVoided;
    return sale;
}

} // namespace

// The sale, sale line and receipt records: which replies they trust, how
// they are written back, and the payment methods' forms.
class SaleRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Money is lenient. Numeric text and numbers parse; text that is no number, booleans, null and
    // a missing member all give 0 instead of failing the read. Contrast the strict members in
    // wrongKindsFailTheWholeRead.
    void saleMoneyReadsLeniently_data()
    {
        QTest::addColumn<Json>("subtotal");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("expected");
        QTest::newRow("numeric text") << Json("1500.50") << true << 1500.5;
        QTest::newRow("integer") << Json(1500) << true << 1500.0;
        QTest::newRow("real") << Json(99.25) << true << 99.25;
        QTest::newRow("text that is no number") << Json("abc") << true << 0.0;
        QTest::newRow("boolean") << Json(true) << true << 0.0;
        QTest::newRow("null") << Json() << true << 0.0;
        QTest::newRow("missing") << Json() << false << 0.0;
    }

    void saleMoneyReadsLeniently()
    {
        QFETCH(Json, subtotal);
        QFETCH(bool, present);
        QFETCH(double, expected);
        // Only subtotal changes, so any difference comes from reading that one member.
        QCOMPARE(SaleModel::fromJson(patched(saleJson(), "subtotal", subtotal, present)).subtotal, expected);
    }

    // A real quantity rounds half away from zero: 2.5 gives 3, -2.5 gives -3, 2.4 gives 2. Text
    // must be an integer, so "3" reads 3 but "2.5" reads 0, not 3. Booleans and a missing member
    // read 0.
    void lineQuantityRoundsRealsAndReadsOnlyIntegerText_data()
    {
        QTest::addColumn<Json>("quantity");
        QTest::addColumn<bool>("present");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("2.5 rounds up") << Json(2.5) << true << qint64(3);
        QTest::newRow("-2.5 rounds away from zero") << Json(-2.5) << true << qint64(-3);
        QTest::newRow("2.4 rounds down") << Json(2.4) << true << qint64(2);
        QTest::newRow("integer") << Json(7) << true << qint64(7);
        QTest::newRow("integer text") << Json("3") << true << qint64(3);
        QTest::newRow("real text") << Json("2.5") << true << qint64(0);
        QTest::newRow("boolean") << Json(true) << true << qint64(0);
        QTest::newRow("missing") << Json() << false << qint64(0);
    }

    void lineQuantityRoundsRealsAndReadsOnlyIntegerText()
    {
        QFETCH(Json, quantity);
        QFETCH(bool, present);
        QFETCH(qint64, expected);
        QCOMPARE(SaleItemModel::fromJson(patched(lineJson(), "quantity", quantity, present)).quantity, expected);
    }

    // A real id keeps its integer part, truncating toward zero: 7.9 gives 7 and -7.9 gives -7.
    // Quantity rounds instead. Null or missing gives no id rather than 0.
    void lineIdIsTruncated_data()
    {
        QTest::addColumn<Json>("id");
        QTest::addColumn<bool>("present");
        QTest::addColumn<std::optional<qint64>>("expected");
        QTest::newRow("7.9") << Json(7.9) << true << std::optional<qint64>(7);
        QTest::newRow("-7.9") << Json(-7.9) << true << std::optional<qint64>(-7);
        QTest::newRow("integer") << Json(12) << true << std::optional<qint64>(12);
        QTest::newRow("null") << Json() << true << std::optional<qint64>();
        QTest::newRow("missing") << Json() << false << std::optional<qint64>();
    }

    void lineIdIsTruncated()
    {
        QFETCH(Json, id);
        QFETCH(bool, present);
        QFETCH(std::optional<qint64>, expected);
        QCOMPARE(SaleItemModel::fromJson(patched(lineJson(), "id", id, present)).id, expected);
    }

    // Without status and method, the stored strings fall back to "paid" and "cash".
    // paymentStatus() ignores that string: 1000 paid of 4500 still gives Partial.
    void saleWithoutStatusAndMethodReadsPaidAndCash()
    {
        Json json = saleJson();
        json.erase("payment_status");
        json.erase("payment_method");
        json["total"] = 4500;
        json["paid_amount"] = 1000;
        const SaleModel sale = SaleModel::fromJson(json);
        QCOMPARE(sale.paymentStatusStr, QStringLiteral("paid"));
        QCOMPARE(sale.paymentMethodStr, QStringLiteral("cash"));
        QCOMPARE(sale.paymentStatus(), QStringLiteral("Partial")); // the amounts decide
    }

    // None of these nulls fails the read. Optional members become empty, null items become an
    // empty list, null is_void becomes false and null payment_status becomes "paid". The same
    // holds for the line's and the receipt's optional members.
    void nullOptionalMembersReadAsNone()
    {
        Json saleNulls = saleJson();
        for (const char *key : {"created_by_id", "customer_name", "customerPhone", "notes", "voided_at",
                                "void_reason", "created_at", "items", "is_void", "payment_status"})
            saleNulls[key] = nullptr;
        const SaleModel sale = SaleModel::fromJson(saleNulls);
        QVERIFY(!sale.userId && !sale.customerName && !sale.customerPhone && !sale.notes);
        QVERIFY(!sale.voidedAt && !sale.voidReason && !sale.createdAt);
        QVERIFY(sale.items.isEmpty());
        QVERIFY(!sale.isVoided);
        QCOMPARE(sale.paymentStatusStr, QStringLiteral("paid"));

        Json lineNulls = lineJson();
        for (const char *key : {"id", "product_image", "product_code", "unit_symbol"})
            lineNulls[key] = nullptr;
        const SaleItemModel line = SaleItemModel::fromJson(lineNulls);
        QVERIFY(!line.id && !line.productImage && !line.productSku && !line.unitSymbol);

        Json receiptNulls = receiptJson();
        for (const char *key : {"shopPhone", "shopEmail", "customerName", "customerPhone", "notes", "footerMessage"})
            receiptNulls[key] = nullptr;
        const ReceiptModel receipt = ReceiptModel::fromJson(receiptNulls);
        QVERIFY(!receipt.shopPhone && !receipt.shopEmail && !receipt.customerName && !receipt.customerPhone);
        QVERIFY(!receipt.notes && !receipt.footerMessage);
    }

    // Each row breaks one member of an otherwise valid record and expects FormatException.
    // Identifiers, names, dates, flags and lists are strict. The receipt's money is stricter than
    // the sale's: "1500" as receipt total fails, while text for a sale subtotal reads.
    void wrongKindsFailTheWholeRead_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("present");
        QTest::newRow("line id as text") << "line" << QByteArray("id") << Json("7") << true;
        QTest::newRow("line id as boolean") << "line" << QByteArray("id") << Json(true) << true;
        QTest::newRow("line without product id") << "line" << QByteArray("product_id") << Json() << false;
        QTest::newRow("line product name as number") << "line" << QByteArray("product_name") << Json(5) << true;
        QTest::newRow("line image as number") << "line" << QByteArray("product_image") << Json(5) << true;
        QTest::newRow("sale without id") << "sale" << QByteArray("id") << Json() << false;
        QTest::newRow("sale invoice number null") << "sale" << QByteArray("invoice_number") << Json() << true;
        QTest::newRow("sale without sale date") << "sale" << QByteArray("sale_date") << Json() << false;
        // The text is well formed, but February has no 30th, so the date must name a real day and
        // not just match the pattern.
        QTest::newRow("sale date no real day") << "sale" << QByteArray("sale_date") << Json("2024-02-30") << true;
        QTest::newRow("sale without shop") << "sale" << QByteArray("shop_id") << Json() << false;
        QTest::newRow("sale notes as number") << "sale" << QByteArray("notes") << Json(5) << true;
        QTest::newRow("sale voided at no date") << "sale" << QByteArray("voided_at") << Json("yesterday") << true;
        QTest::newRow("sale voided at as number") << "sale" << QByteArray("voided_at") << Json(5) << true;
        QTest::newRow("sale void flag as text") << "sale" << QByteArray("is_void") << Json("yes") << true;
        QTest::newRow("sale status as number") << "sale" << QByteArray("payment_status") << Json(1) << true;
        QTest::newRow("sale items not a list") << "sale" << QByteArray("items") << Json("x") << true;
        // present defaults to true here, so the embedded line gets id "7" as text. That kind
        // already fails on its own, so the whole sale read must fail too.
        QTest::newRow("sale with a bad line")
            << "sale" << QByteArray("items") << Json::array({patched(lineJson(), "id", "7")}) << true;
        QTest::newRow("receipt total as digits") << "receipt" << QByteArray("total") << Json("1500") << true;
        QTest::newRow("receipt without total") << "receipt" << QByteArray("total") << Json() << false;
        // A null change fails even though a null taxAmount reads as 0 in receiptReadsMethodAndTax,
        // so null means different things for different receipt members.
        QTest::newRow("receipt change null") << "receipt" << QByteArray("change") << Json() << true;
        QTest::newRow("receipt tax as text") << "receipt" << QByteArray("taxAmount") << Json("18") << true;
        QTest::newRow("receipt without items") << "receipt" << QByteArray("items") << Json() << false;
        // A receipt rejects both missing and null items, whereas a sale reads null items as an
        // empty list.
        QTest::newRow("receipt items null") << "receipt" << QByteArray("items") << Json() << true;
        QTest::newRow("receipt without shop name") << "receipt" << QByteArray("shopName") << Json() << false;
        QTest::newRow("receipt date malformed") << "receipt" << QByteArray("saleDate") << Json("10/03/2024") << true;
        QTest::newRow("receipt notes as list") << "receipt" << QByteArray("notes") << Json::array() << true;
    }

    void wrongKindsFailTheWholeRead()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, key);
        QFETCH(Json, value);
        QFETCH(bool, present);
        readRecord(record, recordJson(record)); // the unpatched record reads
        // Passes only if a FormatException, or a type derived from it, escapes the read.
        QVERIFY_THROWS_EXCEPTION(FormatException, readRecord(record, patched(recordJson(record), key, value, present)));
    }

    // Receipt methods are matched ignoring case, so "MOBILE" reads as mobile. A number, null, a
    // missing member or a display name such as "Mobile Money" falls back to cash. Tax reads 0 when
    // missing or null, and its value when it is an integer.
    void receiptReadsMethodAndTax_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<Json>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<double>("tax");
        QTest::newRow("method in upper case") << QByteArray("paymentMethod") << Json("MOBILE") << true
                                              << PaymentMethod(PaymentMethod::mobile) << 0.0;
        QTest::newRow("method transfer") << QByteArray("paymentMethod") << Json("transfer") << true
                                         << PaymentMethod(PaymentMethod::transfer) << 0.0;
        QTest::newRow("method null") << QByteArray("paymentMethod") << Json() << true
                                     << PaymentMethod(PaymentMethod::cash) << 0.0;
        QTest::newRow("method missing") << QByteArray("paymentMethod") << Json() << false
                                        << PaymentMethod(PaymentMethod::cash) << 0.0;
        QTest::newRow("method a number") << QByteArray("paymentMethod") << Json(5) << true
                                         << PaymentMethod(PaymentMethod::cash) << 0.0;
        QTest::newRow("method shown name") << QByteArray("paymentMethod") << Json("Mobile Money") << true
                                           << PaymentMethod(PaymentMethod::cash) << 0.0;
        QTest::newRow("tax missing") << QByteArray("taxAmount") << Json() << false
                                     << PaymentMethod(PaymentMethod::cash) << 0.0;
        QTest::newRow("tax null") << QByteArray("taxAmount") << Json() << true << PaymentMethod(PaymentMethod::cash)
                                  << 0.0;
        QTest::newRow("tax integer") << QByteArray("taxAmount") << Json(18) << true
                                     << PaymentMethod(PaymentMethod::cash) << 18.0;
    }

    void receiptReadsMethodAndTax()
    {
        QFETCH(QByteArray, key);
        QFETCH(Json, value);
        QFETCH(bool, present);
        QFETCH(PaymentMethod, method);
        QFETCH(double, tax);
        const ReceiptModel receipt = ReceiptModel::fromJson(patched(receiptJson(), key, value, present));
        QCOMPARE(int(receipt.paymentMethod), int(method));
        QCOMPARE(receipt.taxAmount, tax);
    }

    // Status comes only from the amounts and the void flag. Voided beats any payment. Paid at or
    // above total gives Paid, including 0 of 0. Any positive amount below total gives Partial,
    // e.g. 0.01 of 4500. Nothing paid of a positive total gives Unpaid.
    void paymentStatusFollowsTheAmounts_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("status");
        QTest::newRow("nothing due, nothing paid") << 0.0 << 0.0 << false << "Paid";
        QTest::newRow("paid in full") << 4500.0 << 4500.0 << false << "Paid";
        QTest::newRow("overpaid") << 4500.0 << 5000.0 << false << "Paid";
        QTest::newRow("voided after payment") << 4500.0 << 4500.0 << true << "Voided";
        QTest::newRow("voided unpaid") << 4500.0 << 0.0 << true << "Voided";
        QTest::newRow("part paid") << 4500.0 << 0.01 << false << "Partial";
        QTest::newRow("nothing paid") << 4500.0 << 0.0 << false << "Unpaid";
    }

    void paymentStatusFollowsTheAmounts()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(bool, voided);
        QFETCH(QString, status);
        SaleModel record = sale(total, paid, voided);
        record.paymentStatusStr = QStringLiteral("unpaid"); // never consulted
        QCOMPARE(record.paymentStatus(), status);
    }

    // Each method has three spellings: the upper-case apiValue, the displayName, and the
    // lower-case name used in receipts. The last check makes sure fromString of the apiValue gives
    // the method back.
    void paymentMethodForms_data()
    {
        QTest::addColumn<PaymentMethod>("method");
        QTest::addColumn<QString>("wire");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("receipt");
        QTest::newRow("cash") << PaymentMethod(PaymentMethod::cash) << "CASH" << "Cash" << "cash";
        QTest::newRow("card") << PaymentMethod(PaymentMethod::card) << "CARD" << "Card" << "card";
        QTest::newRow("transfer") << PaymentMethod(PaymentMethod::transfer) << "TRANSFER" << "Bank Transfer"
                                  << "transfer";
        QTest::newRow("mobile") << PaymentMethod(PaymentMethod::mobile) << "MOBILE" << "Mobile Money" << "mobile";
        QTest::newRow("credit") << PaymentMethod(PaymentMethod::credit) << "CREDIT" << "Credit" << "credit";
        QTest::newRow("mixed") << PaymentMethod(PaymentMethod::mixed) << "MIXED" << "Mixed / Split" << "mixed";
    }

    void paymentMethodForms()
    {
        QFETCH(PaymentMethod, method);
        QFETCH(QString, wire);
        QFETCH(QString, shown);
        QFETCH(QString, receipt);
        QCOMPARE(method.apiValue(), wire);
        QCOMPARE(method.displayName(), shown);
        QCOMPARE(method.name(), receipt);
        QCOMPARE(int(PaymentMethod::fromString(wire)), int(method));
    }

    // fromString ignores case but knows only the short names. Unknown text, a display name such as
    // "Bank Transfer", and empty text all fall back to cash.
    void paymentMethodFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PaymentMethod>("method");
        QTest::newRow("card") << "card" << PaymentMethod(PaymentMethod::card);
        QTest::newRow("Card") << "Card" << PaymentMethod(PaymentMethod::card);
        QTest::newRow("CARD") << "CARD" << PaymentMethod(PaymentMethod::card);
        QTest::newRow("cheque") << "cheque" << PaymentMethod(PaymentMethod::cash);
        QTest::newRow("shown name") << "Bank Transfer" << PaymentMethod(PaymentMethod::cash);
        QTest::newRow("empty") << "" << PaymentMethod(PaymentMethod::cash);
    }

    void paymentMethodFromString()
    {
        QFETCH(QString, text);
        QFETCH(PaymentMethod, method);
        QCOMPARE(int(PaymentMethod::fromString(text)), int(method));
    }

    // Display works on the stored string, not through fromString. Known names in any case map to
    // their display names. "cheque" is shown as "Cheque" and empty text as "Cash". "MIXED" comes
    // back unchanged rather than as "Mixed / Split".
    void paymentMethodDisplay_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cash") << "cash" << "Cash";
        QTest::newRow("CARD") << "CARD" << "Card";
        QTest::newRow("Mobile") << "Mobile" << "Mobile Money";
        QTest::newRow("transfer") << "transfer" << "Bank Transfer";
        QTest::newRow("CREDIT") << "CREDIT" << "Credit";
        QTest::newRow("MIXED stays as sent") << "MIXED" << "MIXED";
        QTest::newRow("cheque") << "cheque" << "Cheque";
        QTest::newRow("empty") << "" << "Cash";
    }

    void paymentMethodDisplay()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        SaleModel record = sale(100, 100);
        record.paymentMethodStr = stored;
        QCOMPARE(record.paymentMethodDisplay(), shown);
    }

    // Each record is written with toJson and read back, and the copy must equal the original with
    // the same hash and the builder's member names. The sale is voided and has a second line
    // without id, so optional dates, the reason and the absent id all go through both directions.
    void writtenRecordsReadBackEqual()
    {
        Json json = saleJson();
        json["voided_at"] = "2024-03-11T08:00:00"; // local time stays local
        json["void_reason"] = "wrong customer";
        json["is_void"] = true;
        // The second line lacks its id member entirely, covering an absent optional id on write
        // and read.
        json["items"].push_back(patched(lineJson(), "id", Json(), false));
        const SaleModel sale = SaleModel::fromJson(json);
        const SaleModel saleBack = SaleModel::fromJson(sale.toJson());
        QVERIFY(saleBack == sale);
        QCOMPARE(qHash(saleBack), qHash(sale));
        QCOMPARE(keysOf(sale.toJson()), keysOf(saleJson()));

        const SaleItemModel &line = sale.items.constFirst();
        QVERIFY(SaleItemModel::fromJson(line.toJson()) == line);
        QCOMPARE(qHash(SaleItemModel::fromJson(line.toJson())), qHash(line));
        QCOMPARE(keysOf(line.toJson()), keysOf(lineJson()));

        Json receiptWithMethod = receiptJson();
        receiptWithMethod["paymentMethod"] = "MIXED";
        const ReceiptModel receipt = ReceiptModel::fromJson(receiptWithMethod);
        const Json written = receipt.toJson();
        // Although "MIXED" came in upper case, the receipt writer emits the lower-case name.
        QCOMPARE(dumped(written["paymentMethod"]), QStringLiteral("\"mixed\""));
        // 15:30 at +03:00 is written back as the same instant in UTC with milliseconds.
        QCOMPARE(dumped(written["saleDate"]), QStringLiteral("\"2024-03-10T12:30:00.000Z\""));
        QCOMPARE(keysOf(written), keysOf(receiptJson()));
        QVERIFY(ReceiptModel::fromJson(written) == receipt);
        QCOMPARE(qHash(ReceiptModel::fromJson(written)), qHash(receipt));
    }

    // Equality must cover nested lines, optionals and the method. Each single change here must
    // make the records unequal: a line's quantity, a dropped phone, a switched method, or a
    // duplicated line that makes the lists differ in length.
    void equalityLooksAtEveryLine()
    {
        const SaleModel sale = SaleModel::fromJson(saleJson());
        SaleModel other = sale;
        other.items[0].quantity = 3;
        QVERIFY(!(other == sale));
        other = sale;
        other.customerPhone.reset();
        QVERIFY(!(other == sale));

        const ReceiptModel receipt = ReceiptModel::fromJson(receiptJson());
        ReceiptModel otherReceipt = receipt;
        otherReceipt.paymentMethod = PaymentMethod::card;
        QVERIFY(!(otherReceipt == receipt));
        otherReceipt = receipt;
        otherReceipt.items.append(receipt.items.constFirst());
        QVERIFY(!(otherReceipt == receipt));
    }

    // The exception is caught through its base AppException, as other handlers would catch it.
    // getErrorMessage must give the fixed cashier text, and a dynamic_cast must recover the
    // changes unchanged, with both text and numeric prices.
    void priceChangeRefusalCarriesTheChanges()
    {
        const QList<Json> changes{
            Json{{"product_id", "p-1"}, {"product_name", "Bar Soap"}, {"displayed_unit_price", "2500.00"},
                 {"current_unit_price", "2700.00"}},
            Json{{"product_id", "p-2"}, {"product_name", "Cola"}, {"displayed_unit_price", 1000},
                 {"current_unit_price", 1200}}};
        try {
            throw PriceChangedException(changes);
        } catch (const AppException &e) {
            QCOMPARE(getErrorMessage(e),
                     QStringLiteral("Item prices changed. Confirm the revised prices before completing the sale."));
            const auto *refusal = dynamic_cast<const PriceChangedException *>(&e);
            QVERIFY(refusal);
            QVERIFY(refusal->priceChanges() == changes);
        }
    }
};

// The generated moc include must follow because the Q_OBJECT class is declared in this .cpp.
TESOKA_TEST(SaleRecordsTest);
#include "SaleRecordsTest.moc"
