/*
 * Tests SupplierModel::fromJson and toJson against JSON texts. readsField checks one field per row
 * through the local field helper. failsOnWrongKinds checks that wrong JSON kinds raise
 * FormatException with the user text "Invalid data format received.". The last test checks that
 * toJson writes its members in a fixed order.
 */
#include "core/utils/ErrorMessages.h"
#include "core/utils/Exceptions.h"
#include "features/suppliers/models/SupplierModel.h"
#include "support/TestRunner.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

QString shown(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("<none>"));
}

// One field of a read supplier as text, named as in the record.
QString field(const SupplierModel &s, const QString &name)
{
    using Read = std::function<QString(const SupplierModel &)>;
    // Maps a column name to a reader that renders that field as text, so one data-driven test
    // covers fields of different types; being static, it is built once. Balance is printed with
    // 'g' and 12 significant digits, so 1500.50 reads "1500.5" and 75 reads "75".
    static const std::map<QString, Read> fields{
        {"id", [](auto &s) { return s.id; }},
        {"name", [](auto &s) { return s.name; }},
        {"company", [](auto &s) { return shown(s.company); }},
        {"phone", [](auto &s) { return s.phone; }},
        {"email", [](auto &s) { return shown(s.email); }},
        {"isActive", [](auto &s) { return s.isActive ? QStringLiteral("true") : QStringLiteral("false"); }},
        {"balance", [](auto &s) { return QString::number(s.balance, 'g', 12); }},
        {"shopId", [](auto &s) { return shown(s.shopId); }},
    };
    // at() throws std::out_of_range for a name not in the map, so a mistyped column fails loudly
    // instead of comparing against an empty string.
    return fields.at(name)(s);
}

} // namespace

class SupplierModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The rows set the reading rules. Ids, phones and shop ids given as numbers become text. A
    // missing or null name is empty. A missing or null is_active counts as active. Balance text is
    // trimmed and parsed, and text that is not a number ("n/a") or a missing balance gives 0.
    void readsField_data()
    {
        QTest::addColumn<QByteArray>("supplier");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("numeric id") << QByteArray(R"({"id":42})") << "id" << "42";
        QTest::newRow("no name") << QByteArray(R"({"id":"s1"})") << "name" << "";
        QTest::newRow("null name") << QByteArray(R"({"name":null})") << "name" << "";
        QTest::newRow("numeric phone") << QByteArray(R"({"phone":256700123456})") << "phone" << "256700123456";
        QTest::newRow("no company") << QByteArray("{}") << "company" << "<none>";
        QTest::newRow("null email") << QByteArray(R"({"email":null})") << "email" << "<none>";
        QTest::newRow("numeric shop") << QByteArray(R"({"shop_id":3})") << "shopId" << "3";
        QTest::newRow("active when missing") << QByteArray("{}") << "isActive" << "true";
        QTest::newRow("active when null") << QByteArray(R"({"is_active":null})") << "isActive" << "true";
        QTest::newRow("inactive") << QByteArray(R"({"is_active":false})") << "isActive" << "false";
        QTest::newRow("balance as text") << QByteArray(R"({"balance":"1500.50"})") << "balance" << "1500.5";
        QTest::newRow("balance with blanks") << QByteArray(R"({"balance":" 75 "})") << "balance" << "75";
        QTest::newRow("balance not a number") << QByteArray(R"({"balance":"n/a"})") << "balance" << "0";
        QTest::newRow("no balance") << QByteArray("{}") << "balance" << "0";
        QTest::newRow("negative balance") << QByteArray(R"({"balance":-200})") << "balance" << "-200";
    }
    void readsField()
    {
        QFETCH(QByteArray, supplier);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        // The leading :: picks the helper function, because the local QString named field hides
        // it.
        QCOMPARE(::field(SupplierModel::fromJson(Json::parse(supplier.toStdString())), field), expected);
    }

    // Only JSON kinds are checked here: is_active must be a boolean or null (the text "true" and
    // the number 1 both fail), and the supplier itself must be an object.
    void failsOnWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("supplier");
        QTest::newRow("active flag as text") << QByteArray(R"({"name":"Acme","is_active":"true"})");
        QTest::newRow("active flag a number") << QByteArray(R"({"name":"Acme","is_active":1})");
        QTest::newRow("not an object") << QByteArray(R"("Acme")");
    }
    void failsOnWrongKinds()
    {
        QFETCH(QByteArray, supplier);
        try {
            SupplierModel::fromJson(Json::parse(supplier.toStdString()));
            // Reached only if fromJson returned normally; an exception of another type escapes the
            // catch and fails the test as well.
            QFAIL("the supplier was read");
        } catch (const FormatException &e) {
            QCOMPARE(getErrorMessage(e), QStringLiteral("Invalid data format received."));
        }
    }

    // toJson writes eleven members in a fixed order whatever the input order. The unknown
    // created_at is dropped; company, address, notes and description come out null; id 7 becomes
    // "7"; and balance "1500.50" becomes the number 1500.5.
    void writesElevenMembersInOrder()
    {
        const auto supplier = SupplierModel::fromJson(Json::parse(
            R"({"created_at":"x","shop_id":null,"balance":"1500.50","is_active":false,"phone":"0700 123","name":"Acme","id":7,"email":"a@acme.test"})"));
        QCOMPARE(QString::fromStdString(supplier.toJson().dump()),
                 QStringLiteral(R"({"id":"7","name":"Acme","company":null,"phone":"0700 123","email":"a@acme.test",)"
                                R"("address":null,"notes":null,"description":null,"is_active":false,"balance":1500.5,"shop_id":null})"));
    }
};

TESOKA_TEST(SupplierModelTest);
#include "SupplierModelTest.moc"
