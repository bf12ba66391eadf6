/*
 * Checks CashflowModel and CashflowCategoryModel against JSON built from full backend-shaped
 * templates, where each case replaces, nulls or removes a few members. The reading tests cover
 * lenient amounts, the defaults for missing members and the FormatException raised for members of
 * the wrong kind or missing required keys. The writing tests compare exact dumped text, which
 * fixes key order and which keys are left out. The label tests map type and payment-method codes
 * to display text, including case variants and codes the mapping does not know.
 */
#include "core/utils/Exceptions.h"
#include "features/shared/models/CashflowCategoryModel.h"
#include "features/shared/models/CashflowModel.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// An entry as the backend writes one, with these members replaced (a null
// member given here is kept as null; "drop" removes the key).
Json entryJson(const Json &members = Json::object())
{
    // Every member is present; reference_number and notes are null so the reader's handling of
    // nulls is exercised by default.
    Json entry{{"id", "c1"},
               {"transaction_date", "2025-03-05"},
               {"type", "in"},
               {"category_id", "k1"},
               {"category_name", "Float"},
               {"amount", "1500.50"},
               {"payment_method", "cash"},
               {"reference_number", nullptr},
               {"description", "Morning float"},
               {"notes", nullptr},
               {"is_reconciled", true},
               {"reconciled_date", "2025-03-06"},
               {"created_by_id", "u1"},
               {"shop_id", "s1"},
               {"created_at", "2025-03-05T08:00:00Z"},
               {"updated_at", "2025-03-05T08:00:00Z"}};
    // A member whose value is the text "drop" removes the key; any other value, null included,
    // replaces it. A real text of "drop" therefore cannot be set through this helper.
    for (const auto &[key, value] : members.items()) {
        if (value == Json("drop"))
            entry.erase(key);
        else
            entry[key] = value;
    }
    return entry;
}

Json categoryJson(const Json &members = Json::object())
{
    // is_active is false here so a category test reading false proves the member was read rather
    // than defaulted.
    Json category{{"id", "k1"},       {"name", "Float"},   {"type", "income"}, {"description", nullptr},
                  {"is_active", false}, {"shop", "s1"}, {"created_at", "2025-03-05T08:00:00Z"},
                  {"updated_at", "2025-03-05T08:00:00Z"}};
    for (const auto &[key, value] : members.items()) {
        if (value == Json("drop"))
            category.erase(key);
        else
            category[key] = value;
    }
    return category;
}

} // namespace

// The cash-book records: what reads, what fails the read, the writers' key
// order and the labels of the codes.
class CashflowModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void amountReadsLeniently_data()
    {
        // Each row's text is parsed as JSON; "decimal text" is a string "1500.50" read as 1500.5,
        // while a missing key, null or non-numeric text all read 0.0 instead of throwing.
        QTest::addColumn<QString>("amount"); // JSON text of the member, or "drop"
        QTest::addColumn<double>("expected");
        QTest::newRow("decimal text") << R"("1500.50")" << 1500.5;
        QTest::newRow("number") << "2500.75" << 2500.75;
        QTest::newRow("missing") << "drop" << 0.0;
        QTest::newRow("null") << "null" << 0.0;
        QTest::newRow("letters") << R"("abc")" << 0.0;
    }
    void amountReadsLeniently()
    {
        QFETCH(QString, amount);
        QFETCH(double, expected);
        // "drop" stays a Json string so entryJson removes the key; R"("abc")" parses to a JSON
        // string and "null" to a JSON null.
        const Json value = amount == "drop" ? Json("drop") : Json::parse(amount.toStdString());
        QCOMPARE(CashflowModel::fromJson(entryJson({{"amount", value}})).amount, expected);
    }

    void readsAnEntry()
    {
        const CashflowModel entry = CashflowModel::fromJson(entryJson({{"is_reconciled", "drop"}}));
        QCOMPARE(entry.id, QStringLiteral("c1"));
        // A bare date is that day's local midnight.
        QCOMPARE(entry.transactionDate, QDateTime(QDate(2025, 3, 5), QTime(0, 0)));
        QCOMPARE(entry.categoryId, std::optional<QString>(QStringLiteral("k1")));
        QCOMPARE(entry.referenceNumber, std::nullopt);
        QVERIFY(!entry.isReconciled); // missing reads false
        QCOMPARE(entry.reconciledDate->date(), QDate(2025, 3, 6));

        // A drawer entry has no category_id and a null category_name; both read as nullopt, as
        // does a category_id given as null.
        const CashflowModel drawer = CashflowModel::fromJson(entryJson({{"category_id", "drop"}, {"category_name", nullptr}}));
        QCOMPARE(drawer.categoryId, std::nullopt);
        QCOMPARE(drawer.categoryName, std::nullopt);
        QCOMPARE(CashflowModel::fromJson(entryJson({{"category_id", nullptr}})).categoryId, std::nullopt);
    }

    void refusesAnUnreadableEntry_data()
    {
        QTest::addColumn<QString>("members");
        QTest::newRow("numeric category id") << R"({"category_id": 7})";
        QTest::newRow("date that is no ISO 8601") << R"({"transaction_date": "05/03/2025"})";
        QTest::newRow("missing id") << R"({"id": "drop"})";
        QTest::newRow("missing type") << R"({"type": "drop"})";
        QTest::newRow("missing payment method") << R"({"payment_method": "drop"})";
        QTest::newRow("reconciled as text") << R"({"is_reconciled": "yes"})";
        QTest::newRow("missing created_at") << R"({"created_at": "drop"})";
        QTest::newRow("unparsable updated_at") << R"({"updated_at": "yesterday"})";
        QTest::newRow("shop id as a number") << R"({"shop_id": 3})";
        QTest::newRow("not an object") << R"([])";
    }
    // Each row breaks one member: wrong kind, non-ISO or missing required key.
    void refusesAnUnreadableEntry()
    {
        QFETCH(QString, members);
        const Json parsed = Json::parse(members.toStdString());
        // Only objects are merged into the template; the array goes to fromJson as it is.
        const Json entry = parsed.is_object() ? entryJson(parsed) : parsed;
        QVERIFY_THROWS_EXCEPTION(FormatException, CashflowModel::fromJson(entry));
    }

    void writesKeysInOrder()
    {
        // A transaction_date with a time is written back as the date alone; the amount read from
        // text "1500.50" is written as the number 1500.5, and category_name, created_by_id,
        // shop_id and the timestamps are not written.
        CashflowModel entry = CashflowModel::fromJson(entryJson({{"transaction_date", "2025-03-05T14:30:00"}}));
        QCOMPARE(json::dump(entry.toJson()),
                 QByteArray(R"({"id":"c1","transaction_date":"2025-03-05","type":"in","category_id":"k1","amount":1500.5,)"
                            R"("payment_method":"cash","reference_number":null,"description":"Morning float","notes":null,)"
                            R"("is_reconciled":true,"reconciled_date":"2025-03-06"})"));
        entry.categoryId.reset();
        entry.reconciledDate.reset();
        // Reset optionals must come out as JSON null.
        QCOMPARE(entry.toJson()["category_id"], Json());
        QCOMPARE(entry.toJson()["reconciled_date"], Json());
    }

    void labelsTheCodes_data()
    {
        // Only lower-case "in" reads "Cash In"; "IN" and "other" both read "Cash Out". Known
        // method codes map to labels and an unlisted code is shown unchanged.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("typeLabel");
        QTest::addColumn<QString>("methodLabel");
        QTest::newRow("in, cash") << "in" << "cash" << "Cash In" << "Cash";
        QTest::newRow("out, bank") << "out" << "bank" << "Cash Out" << "Bank Transfer";
        QTest::newRow("upper-case IN, mobile") << "IN" << "mobile" << "Cash Out" << "Mobile Money";
        QTest::newRow("other, cheque") << "other" << "cheque" << "Cash Out" << "Cheque";
        QTest::newRow("in, other") << "in" << "other" << "Cash In" << "Other";
        QTest::newRow("unlisted method") << "in" << "voucher" << "Cash In" << "voucher";
    }
    void labelsTheCodes()
    {
        QFETCH(QString, type);
        QFETCH(QString, method);
        const CashflowModel entry = CashflowModel::fromJson(
            entryJson({{"type", type.toStdString()}, {"payment_method", method.toStdString()}}));
        QTEST(entry.typeDisplay(), "typeLabel");
        QTEST(entry.paymentMethodDisplay(), "methodLabel");
    }

    void readsACategory_data()
    {
        // Only exact lower-case "income" and "expense" set their flags; "Income" and "other" set
        // neither yet are labelled "Expense".
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("income");
        QTest::addColumn<bool>("expense");
        QTest::addColumn<QString>("label");
        QTest::newRow("income") << "income" << true << false << "Income";
        QTest::newRow("expense") << "expense" << false << true << "Expense";
        QTest::newRow("capital Income") << "Income" << false << false << "Expense";
        QTest::newRow("other") << "other" << false << false << "Expense";
    }
    void readsACategory()
    {
        QFETCH(QString, type);
        const CashflowCategoryModel category = CashflowCategoryModel::fromJson(categoryJson({{"type", type.toStdString()}}));
        QTEST(category.isIncome(), "income");
        QTEST(category.isExpense(), "expense");
        QTEST(category.typeDisplay(), "label");
        QVERIFY(!category.isActive);
    }

    void categoryReaderChecksAndWrites()
    {
        // Dropping is_active gives true, unlike the template's false; a number for is_active, a
        // missing created_at or a numeric shop each throw.
        QVERIFY(CashflowCategoryModel::fromJson(categoryJson({{"is_active", "drop"}})).isActive); // missing reads true
        QVERIFY_THROWS_EXCEPTION(FormatException, CashflowCategoryModel::fromJson(categoryJson({{"is_active", 1}})));
        QVERIFY_THROWS_EXCEPTION(FormatException, CashflowCategoryModel::fromJson(categoryJson({{"created_at", "drop"}})));
        QVERIFY_THROWS_EXCEPTION(FormatException, CashflowCategoryModel::fromJson(categoryJson({{"shop", 4}})));
        // The category writer emits only id, name, type, description and is_active, in that order.
        QCOMPARE(json::dump(CashflowCategoryModel::fromJson(categoryJson()).toJson()),
                 QByteArray(R"({"id":"k1","name":"Float","type":"income","description":null,"is_active":false})"));
    }
};

TESOKA_TEST(CashflowModelTest);
#include "CashflowModelTest.moc"
