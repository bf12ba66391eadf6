/*
 * Checks how SaleReturnModel::fromJson reads a backend return record, how toJson writes the
 * request-shaped object back, and how ReturnCodes::formatCode turns codes into words. Each case
 * starts from the complete record that returnJson builds and changes only the members under test.
 * A member set to the absent marker is deleted, so missing and null can be told apart. init
 * installs a ManualClock at frozenNow before every test function and data row, because a record
 * without a date takes the clock's current moment; cleanup clears it again.
 */
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "features/returns/models/ReturnCodes.h"
#include "features/returns/models/SaleReturnModel.h"
#include "support/TestRunner.h"

#include <QTest>

#include <memory>

// QTest::addColumn stores each row's values in a QVariant, so Json and std::optional<QString> must
// be registered meta-types before the tables can hold them.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The moment the manual clock reports; a record with no return_date must read as exactly this
// value.
const QDateTime frozenNow(QDate(2026, 3, 15), QTime(14, 0));

// A member given this value is erased from the record rather than stored, while nullptr stays in
// the record as a JSON null.
const Json absent = "<absent>";

// A return as the list reads it, with these members replaced (absent removes).
Json returnJson(const Json &members = Json::object())
{
    Json record{{"id", 7},
                {"sale_id", "s-1"},
                {"return_number", "RET-0007"},
                {"return_date", "2026-03-10T09:30:00Z"},
                {"reason", "defective"},
                {"total", "1500.00"},
                {"refund_method", "bank"},
                {"created_at", "2026-03-10T09:30:00Z"},
                {"updated_at", "2026-03-10T09:30:00Z"}};
    // Overrides apply one by one over the baseline, so a row can remove the first key of a pair
    // and add its else key in the same object, e.g. sale_id removed and sale set to 12.
    for (const auto &[key, value] : members.items()) {
        if (value == absent)
            record.erase(key);
        else
            record[key] = value;
    }
    return record;
}

} // namespace

// The return records: "else" keys read only when the first is missing or
// null, lenient amounts, strict kinds where a member must be text, a flag or
// a number, and one unreadable member failing the whole record.
class SaleReturnModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setInstance(std::make_shared<ManualClock>(frozenNow)); }
    void cleanup() { Clock::setInstance(nullptr); }

    void membersReadAsTheBackendSendsThem_data()
    {
        QTest::addColumn<Json>("members");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        // With sale_id gone the else key is read, and the number 12 is kept as the text "12".
        QTest::newRow("sale as a number") << Json{{"sale_id", absent}, {"sale", 12}} << "saleId" << "12";
        QTest::newRow("sale_id null reads sale") << Json{{"sale_id", nullptr}, {"sale", 12}} << "saleId" << "12";
        QTest::newRow("sale as an object") << Json{{"sale_id", absent}, {"sale", {{"id", 42}, {"invoice_number", "INV-9"}}}}
                                           << "saleId" << "42";
        // A sale object lacking id is kept whole, as its compact JSON text.
        QTest::newRow("sale object without id")
            << Json{{"sale_id", absent}, {"sale", {{"invoice_number", "INV-9"}}}} << "saleId" << "{\"invoice_number\":\"INV-9\"}";
        QTest::newRow("no refund method") << Json{{"refund_method", absent}} << "refundMethod" << "cash";
        // total is present, so total_amount is not consulted; the unreadable text "abc" leniently
        // reads as 0 instead of failing the record.
        QTest::newRow("total wins over total_amount")
            << Json{{"total", "abc"}, {"total_amount", 900}} << "total" << "0";
        QTest::newRow("total_amount when no total") << Json{{"total", absent}, {"total_amount", 900}} << "total" << "900";
        // The comma is not understood, so "1,500" reads as 0 rather than 1500.
        QTest::newRow("amount with a thousands separator") << Json{{"total", "1,500"}} << "total" << "0";
        QTest::newRow("amount as decimal text") << Json{{"total", "1500.00"}} << "total" << "1500";
        // The baseline has no invoice member, so this else key alone supplies saleInvoice.
        QTest::newRow("invoice from the else key") << Json{{"sale_invoice_number", "INV-3"}} << "saleInvoice" << "INV-3";
        QTest::newRow("reason from the else key") << Json{{"reason", nullptr}, {"return_reason", "expired"}} << "reason"
                                                  << "expired";
        QTest::newRow("id as a number") << Json{{"id", 1500.5}} << "id" << "1500.5";
    }
    void membersReadAsTheBackendSendsThem()
    {
        QFETCH(Json, members);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const SaleReturnModel record = SaleReturnModel::fromJson(returnJson(members));
        const QHash<QString, QString> fields{{"saleId", record.saleId},
                                             {"refundMethod", record.refundMethod},
                                             {"total", QString::number(record.total)},
                                             {"saleInvoice", record.saleInvoice.value_or("<none>")},
                                             {"reason", record.reason},
                                             {"id", record.id}};
        QCOMPARE(fields.value(field), expected);
    }

    // A missing return_date takes the frozen clock's now; the baseline's "2026-03-10T09:30:00Z"
    // keeps its UTC zone, so it equals 09:30 UTC.
    void missingDatesAreTheMomentOfReading()
    {
        const SaleReturnModel record = SaleReturnModel::fromJson(returnJson({{"return_date", absent}}));
        QCOMPARE(record.returnDate, frozenNow);
        const SaleReturnModel zoned = SaleReturnModel::fromJson(returnJson());
        QCOMPARE(zoned.returnDate, QDateTime(QDate(2026, 3, 10), QTime(9, 30), Qt::UTC));
    }

    // Unlike the wrong kinds in aMemberOfTheWrongKindFailsTheRecord, a JSON null in these members
    // reads as unset and does not fail the record.
    void nullReadsAsMissingWhereTextIsRequired()
    {
        const SaleReturnModel nulls = SaleReturnModel::fromJson(
            returnJson({{"notes", nullptr}, {"refund_reference", nullptr}, {"is_restocked", nullptr}, {"items", nullptr}}));
        QCOMPARE(nulls.notes, std::nullopt);
        QCOMPARE(nulls.refundReference, std::nullopt);
        QCOMPARE(nulls.isRestocked, std::nullopt);
        QCOMPARE(nulls.items, std::nullopt);
    }

    void itemQuantitiesAreJsonNumbersCutTowardZero_data()
    {
        QTest::addColumn<Json>("item");
        QTest::addColumn<qint64>("quantity");
        // 2.9 is cut to 2, not rounded to 3.
        QTest::newRow("real") << Json{{"quantity", 2.9}} << qint64(2);
        QTest::newRow("quantity_returned alone") << Json{{"quantity_returned", 3}} << qint64(3);
        // A null quantity counts as missing, so quantity_returned's 4 is used.
        QTest::newRow("quantity null") << Json{{"quantity", nullptr}, {"quantity_returned", 4}} << qint64(4);
        QTest::newRow("neither") << Json::object() << qint64(0);
    }
    void itemQuantitiesAreJsonNumbersCutTowardZero()
    {
        QFETCH(Json, item);
        QFETCH(qint64, quantity);
        // The item goes into a one-element items array, so items must be set and at(0) is the item
        // under test.
        const SaleReturnModel record = SaleReturnModel::fromJson(returnJson({{"items", Json::array({item})}}));
        QVERIFY(record.items);
        QCOMPARE(record.items->at(0).quantity, quantity);
    }

    void aMemberOfTheWrongKindFailsTheRecord_data()
    {
        QTest::addColumn<Json>("members");
        // Text quantity fails even though amounts given as text are read leniently.
        QTest::newRow("quantity as text") << Json{{"items", Json::array({{{"quantity", "2"}}})}};
        QTest::newRow("items not an array") << Json{{"items", {{"quantity", 1}}}};
        QTest::newRow("an item not an object") << Json{{"items", Json::array({3})}};
        QTest::newRow("flag as text") << Json{{"is_restocked", "yes"}};
        QTest::newRow("notes as a number") << Json{{"notes", 5}};
        // A present date that is not ISO 8601 fails, while a missing one reads as now.
        QTest::newRow("date not ISO 8601") << Json{{"return_date", "10/03/2026"}};
        QTest::newRow("approval time not text") << Json{{"approved_at", 12}};
    }
    void aMemberOfTheWrongKindFailsTheRecord()
    {
        QFETCH(Json, members);
        QVERIFY_THROWS_EXCEPTION(FormatException, SaleReturnModel::fromJson(returnJson(members)));
    }

    // The written object follows the request shape: return_date keeps only the date, product
    // becomes product_id as the text "9", the text price "750" becomes 750.0, an unset total_price
    // is 0.0, and unset refund_reference, notes and item reason are written as null. Comparing
    // dumped text makes member order and number forms count too.
    void writesTheRequestShapedObject()
    {
        Json json = returnJson({{"items", Json::array({{{"product", 9}, {"quantity", 2}, {"unit_price", "750"}}})}});
        const SaleReturnModel record = SaleReturnModel::fromJson(json);
        const Json written = record.toJson();
        QCOMPARE(QString::fromStdString(written.dump()),
                 QStringLiteral("{\"sale_id\":\"s-1\",\"return_date\":\"2026-03-10\",\"reason\":\"defective\","
                                "\"refund_method\":\"bank\",\"refund_reference\":null,\"notes\":null,\"items\":"
                                "[{\"product_id\":\"9\",\"quantity\":2,\"unit_price\":750.0,\"total_price\":0.0,"
                                "\"reason\":null}]}"));
        // A record read without items writes no items member at all, rather than null or an empty
        // array.
        QVERIFY(!SaleReturnModel::fromJson(returnJson()).toJson().contains("items"));
    }

    // Underscores separate words and only the first letter of each is raised, so "bank_TRANSFER"
    // keeps its capitals; "__" adds no extra space, and an unset or empty code gives "N/A".
    void codesAreWrittenOutInWords_data()
    {
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QString>("words");
        QTest::newRow("two words") << std::optional<QString>("not_satisfied") << "Not Satisfied";
        QTest::newRow("credit note") << std::optional<QString>("credit_note") << "Credit Note";
        QTest::newRow("one word") << std::optional<QString>("cash") << "Cash";
        QTest::newRow("rest kept") << std::optional<QString>("bank_TRANSFER") << "Bank TRANSFER";
        QTest::newRow("doubled underscore") << std::optional<QString>("wrong__item") << "Wrong Item";
        QTest::newRow("no code") << std::optional<QString>() << "N/A";
        QTest::newRow("empty code") << std::optional<QString>("") << "N/A";
    }
    void codesAreWrittenOutInWords()
    {
        QFETCH(std::optional<QString>, code);
        QFETCH(QString, words);
        QCOMPARE(ReturnCodes::formatCode(code), words);
    }
};

TESOKA_TEST(SaleReturnModelTest);
#include "SaleReturnModelTest.moc"
