/*
 * Checks how ShopDataChange::of turns one accepted write (method, path, optional JSON body and a
 * replay flag) into a record of what it touched. That record holds the kinds of shop data
 * affected, the customer ids it names, whether it may touch any customer, the ids it removed, and
 * whether the writing screen already listed the record. A table-driven test runs one write per row
 * and compares every field. A second test builds three changes, folds them together with merge,
 * and checks the combined kinds, the replay flag, and how removal overrides a customer change.
 */
#include "core/services/WriteFeed.h"
#include "features/shared/models/ShopDataChange.h"
#include "support/TestRunner.h"

#include <QTest>

// These declarations let QTest table columns and QFETCH carry Json values and Kinds flag sets.
Q_DECLARE_METATYPE(Json)
Q_DECLARE_METATYPE(ShopDataChange::Kinds)

namespace {
using Kind = ShopDataChange::Kind;
// A sale touches these four kinds of data. Rows for sales and returns build on this set, adding
// Credit when a customer is involved.
const ShopDataChange::Kinds saleKinds = Kind::Stock | Kind::DayFigures | Kind::Sales | Kind::Cashbook;
} // namespace

// What each accepted write changes of the shop's data, by method and path.
class ShopDataChangeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row gives one write and the change it must produce. "customers" lists the expected
    // customer ids as strings. "anyCustomer" is set when the write may affect a customer it does
    // not name. "removed" lists the ids the write deleted.
    void aWriteChangesWhatItsResourceHolds_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<Json>("body");
        QTest::addColumn<ShopDataChange::Kinds>("kinds");
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<bool>("anyCustomer");
        QTest::addColumn<QStringList>("removed");
        QTest::addColumn<bool>("listed"); // the writing screen put the record into its list

        const QStringList none;
        // A null customer_id names no customer, so the row expects no ids and no Credit kind.
        QTest::newRow("cash sale") << "POST" << "/sales/" << Json{{"customer_id", nullptr}} << saleKinds << none
                                   << false << none << false;
        // The integer 17 in the body is expected back as the string "17", and naming a customer
        // adds Credit.
        QTest::newRow("sale to a customer") << "POST" << "/sales/" << Json{{"customer_id", 17}}
                                            << (saleKinds | Kind::Credit) << QStringList{"17"} << false << none << false;
        // A return carries no body and so names no customer, yet it expects Credit and anyCustomer
        // set to true.
        QTest::newRow("return") << "POST" << "/returns/" << Json() << (saleKinds | Kind::Credit) << none << true
                                << none << false;
        // The id is read from the path percent-decoded, so %2F comes back as "/" and the expected
        // id is "c/1".
        QTest::newRow("credit payment") << "POST" << "/customers/c%2F1/update_credit/" << Json{{"amount", -5}}
                                        << ShopDataChange::Kinds(Kind::Credit) << QStringList{"c/1"} << false << none << false;
        QTest::newRow("new customer") << "POST" << "/customers/" << Json{{"name", "Amina"}}
                                      << ShopDataChange::Kinds(Kind::Credit) << none << false << none << true;
        // A customer deletion expects id 9 both as a changed customer and as a removed id.
        QTest::newRow("customer deleted") << "DELETE" << "/customers/9/" << Json()
                                          << ShopDataChange::Kinds(Kind::Credit) << QStringList{"9"} << false
                                          << QStringList{"9"} << true;
        QTest::newRow("product edited") << "PUT" << "/products/5/" << Json::object()
                                        << (Kind::Stock | Kind::DayFigures) << none << false << none << true;
        QTest::newRow("product deleted") << "DELETE" << "/products/5/" << Json() << (Kind::Stock | Kind::DayFigures)
                                         << none << false << QStringList{"5"} << true;
        // Unlike an edited product, an import and a transfer expect listed to be false.
        QTest::newRow("spreadsheet import") << "POST" << "/products/import-excel/" << Json()
                                            << (Kind::Stock | Kind::DayFigures) << none << false << none << false;
        QTest::newRow("transfer completed") << "POST" << "/stock-transfers/4/complete_transfer/" << Json()
                                            << (Kind::Stock | Kind::DayFigures) << none << false << none << false;
        QTest::newRow("purchase") << "POST" << "/purchases/" << Json::object() << (Kind::Purchases | Kind::Suppliers)
                                  << none << false << none << false;
        QTest::newRow("purchase received") << "POST" << "/purchases/8/receive/" << Json::object()
                                           << (Kind::Purchases | Kind::Suppliers | Kind::Stock | Kind::DayFigures)
                                           << none << false << none << false;
        QTest::newRow("purchase voided") << "POST" << "/purchases/8/void/" << Json::object()
                                         << (Kind::Purchases | Kind::Suppliers | Kind::Stock | Kind::DayFigures)
                                         << none << false << none << false;
        QTest::newRow("purchase payment") << "POST" << "/purchases/8/record-payment/" << Json::object()
                                          << (Kind::Purchases | Kind::Suppliers) << none << false << none << false;
        QTest::newRow("supplier") << "PATCH" << "/suppliers/2/" << Json::object()
                                  << ShopDataChange::Kinds(Kind::Suppliers) << none << false << none << false;
        QTest::newRow("cash-book entry") << "POST" << "/cashflow/" << Json::object()
                                         << ShopDataChange::Kinds(Kind::Cashbook) << none << false << none << false;
        QTest::newRow("expense settled") << "POST" << "/expenses/3/settle/" << Json::object()
                                         << (Kind::Expenses | Kind::Cashbook) << none << false << none << false;
        // Writes to staff accounts and cash-book categories expect an empty Kinds set.
        QTest::newRow("staff account") << "POST" << "/accounts/" << Json::object() << ShopDataChange::Kinds() << none
                                       << false << none << false;
        QTest::newRow("cash-book category") << "POST" << "/cashflow-categories/" << Json::object()
                                            << ShopDataChange::Kinds() << none << false << none << false;
    }

    void aWriteChangesWhatItsResourceHolds()
    {
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(Json, body);
        QFETCH(ShopDataChange::Kinds, kinds);
        QFETCH(QStringList, customers);
        QFETCH(bool, anyCustomer);
        QFETCH(QStringList, removed);
        QFETCH(bool, listed);

        // A null Json in the table stands for a write with no body, so it becomes std::nullopt.
        // Built with three fields, the write is not a replay, which the last check relies on.
        const ShopDataChange change =
            ShopDataChange::of(AcceptedWrite{method, path, body.is_null() ? std::nullopt : std::optional(body)});
        // The flag sets are compared as integers.
        QCOMPARE(change.kinds.toInt(), kinds.toInt());
        // Both lists are turned into sets, so order and duplicates in the table do not matter.
        QCOMPARE(QSet<QString>(customers.begin(), customers.end()), change.customerIds);
        QCOMPARE(change.anyCustomer, anyCustomer);
        QCOMPARE(QSet<QString>(removed.begin(), removed.end()), change.removedIds);
        QCOMPARE(change.listedByWriter, listed);
        QVERIFY(!change.replayed);
    }

    void changesGatherIntoOne()
    {
        ShopDataChange first = ShopDataChange::of(AcceptedWrite{"POST", "/sales/", Json{{"customer_id", "4"}}});
        // The fourth field marks this write, and the deletion merged into it, as replayed.
        ShopDataChange second = ShopDataChange::of(AcceptedWrite{"POST", "/cashflow/", Json::object(), true});
        second.merge(ShopDataChange::of(AcceptedWrite{"DELETE", "/customers/4/", std::nullopt, true}));
        // The merge is nested: second already holds two changes before first absorbs it, so kinds,
        // ids and the replay flag must carry through.
        first.merge(second);

        // The sale gives saleKinds plus Credit, the cash-book entry adds Cashbook and the deletion
        // adds Credit. Their union is saleKinds plus Credit.
        QCOMPARE(first.kinds.toInt(), (saleKinds | Kind::Credit).toInt());
        QVERIFY(first.replayed);
        // The replayed flag is expected to survive the merge.
        QVERIFY(first.removes("4"));
        // The sale named customer "4", but the merged deletion removed it, so changesCustomer is
        // expected to report false for "4".
        QVERIFY(!first.changesCustomer("4")); // deleted: nothing to ask of it
        QVERIFY(!first.changesCustomer("5"));
    }
};

TESOKA_TEST(ShopDataChangeTest);
#include "ShopDataChangeTest.moc"
