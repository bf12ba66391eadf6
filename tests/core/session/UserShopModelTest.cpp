/*
 * Tests UserModel and ShopModel. It covers how roles and permission flags map to access checks,
 * and JSON reading with defaults for missing optional members and FormatException for malformed
 * ones. It also checks writing back in a fixed member order, and equality and qHash after a round
 * trip through text. The derived helpers fullName, initials, fullAddress and toString are tested
 * last. Data-driven cases use QTest columns, where the text "<null>" stands for a missing optional
 * value.
 */
#include "SessionFixtures.h"
#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/utils/Exceptions.h"
#include "support/TestRunner.h"

#include <QTest>

namespace {

// Collects member names in the order items() yields them, and the round-trip tests compare that
// order with the expected write order.
std::vector<std::string> keysOf(const Json &object)
{
    std::vector<std::string> keys;
    for (const auto &item : object.items())
        keys.push_back(item.key());
    return keys;
}

// Holds only id, username and role, so every other member takes its default when read.
Json minimalUser(const char *role)
{
    return Json{{"id", "u1"}, {"username", "bob"}, {"role", role}};
}

} // namespace

class UserShopModelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected value is an eight-character mask with one letter per check, in the column order
    // given below, and '-' meaning false. For example, "--C----O" is a cashier with no flags: only
    // isCashier and salesOnlyAccess hold.
    void roleRules_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("flags");
        // admin, manager, cashier, inventory, expenses, suppliers, reports, sales only
        QTest::addColumn<QString>("expected");

        // Role matching ignores case, so ADMIN and CASHIER give the same masks as their lower-case
        // forms. An admin is not also a manager, cashier or sales-only user.
        QTest::newRow("ADMIN") << "ADMIN" << QStringList{} << "AM-IESR-";
        QTest::newRow("Manager") << "Manager" << QStringList{} << "-M-IESR-";
        QTest::newRow("cashier without flags") << "cashier" << QStringList{} << "--C----O";
        QTest::newRow("CASHIER without flags") << "CASHIER" << QStringList{} << "--C----O";
        // Granting report access adds R and removes sales-only access.
        QTest::newRow("cashier who views reports") << "cashier" << QStringList{"can_view_reports"} << "--C---R-";
        // Managing expenses grants both E and S but keeps sales-only access.
        QTest::newRow("cashier who manages expenses")
            << "cashier" << QStringList{"can_manage_expenses"} << "--C-ES-O";
        QTest::newRow("cashier who adds stock") << "cashier" << QStringList{"can_add_stock"} << "--CI----";
        QTest::newRow("cashier who edits stock") << "cashier" << QStringList{"can_edit_stock"} << "--CI----";
        // can_manage_stock grants both inventory and suppliers. Adding stock, editing stock and
        // managing products grant inventory alone.
        QTest::newRow("cashier who manages stock") << "cashier" << QStringList{"can_manage_stock"} << "--CI-S--";
        QTest::newRow("cashier who manages products")
            << "cashier" << QStringList{"can_manage_products"} << "--CI----";
        // Flags that no access rule reads leave the mask of a plain cashier unchanged.
        QTest::newRow("cashier with rights outside the rules")
            << "cashier"
            << QStringList{"can_delete_stock", "can_manage_users", "can_give_discount", "can_manage_customers",
                           "can_void_sales"}
            << "--C----O";
        // An unknown role passes no check. Its reports flag still grants R, but without sales-only
        // access, since that needs the cashier role.
        QTest::newRow("unknown role") << "owner" << QStringList{} << "--------";
        QTest::newRow("unknown role with reports") << "supervisor" << QStringList{"can_view_reports"} << "------R-";
    }

    void roleRules()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, flags);
        QFETCH(QString, expected);
        Json object = minimalUser(role.toUtf8().constData());
        for (const QString &flag : flags)
            object[flag.toStdString()] = true;
        const UserModel user = UserModel::fromJson(object);

        // Builds the mask letter by letter, in the same order as the expected column.
        const QString actual = QString() + (user.isAdmin() ? 'A' : '-') + (user.isManager() ? 'M' : '-')
            + (user.isCashier() ? 'C' : '-') + (user.canAccessInventory() ? 'I' : '-')
            + (user.canAccessExpenses() ? 'E' : '-') + (user.canAccessSuppliers() ? 'S' : '-')
            + (user.canAccessReports() ? 'R' : '-') + (user.salesOnlyAccess() ? 'O' : '-');
        QCOMPARE(actual, expected);
    }

    void userSurvivesJsonRoundTrip()
    {
        const UserModel user = UserModel::fromJson(replyUserJson());
        // The text "12.50" is read as the double 12.5.
        QCOMPARE(user.maxDiscountPercentage, 12.5);
        QCOMPARE(user.dateJoined->timeSpec(), Qt::UTC);
        // The +03:00 offset is converted to UTC, so 08:00 becomes 05:00.
        QCOMPARE(user.lastLogin->toString(Qt::ISODateWithMs), QStringLiteral("2024-03-01T05:00:00.000Z"));
        // A timestamp without a zone is kept as local time, not assumed to be UTC.
        QCOMPARE(user.lastSeen->timeSpec(), Qt::LocalTime);

        const Json written = user.toJson();
        const std::vector<std::string> order{
            "id", "username", "email", "first_name", "last_name", "phone", "avatar", "address", "shop_id",
            "shop_name", "shop_branch", "role", "is_active", "is_staff", "is_online", "can_add_stock",
            "can_edit_stock", "can_delete_stock", "can_manage_stock", "can_view_reports", "can_manage_users",
            "can_manage_expenses", "can_give_discount", "can_manage_customers", "can_manage_products",
            "can_void_sales", "max_discount_percentage", "date_joined", "last_login", "last_seen", "updated_at"};
        // The unknown extra_member is dropped, and the known members are written in this fixed
        // order.
        QCOMPARE(keysOf(written), order);
        QCOMPARE(json::displayText(written["max_discount_percentage"]), QString("12.5"));
        // The six fractional digits are cut to milliseconds: .123456 becomes .123, written with a
        // Z.
        QCOMPARE(json::displayText(written["date_joined"]), QString("2024-01-15T10:30:00.123Z"));
        // A local time is written with milliseconds and no zone suffix, so reading it back gives
        // local time again.
        QCOMPARE(json::displayText(written["last_seen"]), QString("2024-03-02T09:15:00.000"));
        QVERIFY(written["updated_at"].is_null());

        // Round-trips through dumped text rather than the Json value, so the parsing of written
        // strings is covered too.
        const UserModel back = UserModel::fromJson(Json::parse(json::dump(written).toStdString()));
        QVERIFY(back == user);
        QCOMPARE(qHash(back), qHash(user));
    }

    void shopSurvivesJsonRoundTrip()
    {
        const ShopModel shop = ShopModel::fromJson(replyShopJson());
        QCOMPARE(shop.latitude, 0.3476);
        QCOMPARE(shop.longitude, 32.5825);
        QCOMPARE(shop.regionId, std::optional<QString>("r-9"));
        // tax_rate stays text, with "18.00" kept as written rather than converted to a number.
        QCOMPARE(shop.taxRate, std::optional<QString>("18.00"));

        const Json written = shop.toJson();
        const std::vector<std::string> order{
            "id", "name", "code", "description", "phone", "email", "address", "city", "country", "business_type",
            "tax_number", "registration_number", "currency", "tax_rate", "latitude", "longitude", "region",
            "region_name", "location_updated_at", "location_update_requested", "is_active", "created_at",
            "updated_at"};
        QCOMPARE(keysOf(written), order);
        // latitude was read from text but is written as a number.
        QVERIFY(written["latitude"].is_number());
        // 12:00:00.5 at +01:00 is written as 11:00:00.500Z.
        QCOMPARE(json::displayText(written["updated_at"]), QString("2024-02-10T11:00:00.500Z"));

        const ShopModel back = ShopModel::fromJson(Json::parse(json::dump(written).toStdString()));
        QVERIFY(back == shop);
        QCOMPARE(qHash(back), qHash(shop));

        // Equality includes the coordinates, so changing latitude alone makes the copies unequal.
        ShopModel moved = shop;
        moved.latitude = 0.35;
        QVERIFY(!(moved == shop));
    }

    void missingOptionalMembersTakeTheirDefaults()
    {
        // Missing email and shop_id default to empty strings, isActive defaults to true and the
        // discount to 0. Optional members such as firstName and dateJoined stay absent.
        const UserModel user = UserModel::fromJson(minimalUser("cashier"));
        QCOMPARE(user.email, QString(""));
        QCOMPARE(user.shopId, QString(""));
        QVERIFY(user.isActive);
        QCOMPARE(user.maxDiscountPercentage, 0.0);
        QVERIFY(!user.firstName && !user.dateJoined);
        const Json written = user.toJson();
        // Empty-string defaults are written as "" while absent optionals are written as null, so
        // the two kinds stay distinct on output.
        QCOMPARE(json::displayText(written["email"]), QString(""));
        QCOMPARE(json::displayText(written["shop_id"]), QString(""));
        QVERIFY(written["first_name"].is_null());

        // Unparseable or null coordinates fall back to 0.0 instead of failing the read. isActive
        // defaults to true and locationUpdateRequested to false.
        Json shop{{"id", "s"}, {"name", "n"}, {"code", "c"}, {"latitude", "north"}, {"longitude", nullptr}};
        const ShopModel read = ShopModel::fromJson(shop);
        QCOMPARE(read.latitude, 0.0);
        QCOMPARE(read.longitude, 0.0);
        QVERIFY(read.isActive);
        QVERIFY(!read.locationUpdateRequested);
    }

    void malformedMembersFailTheReading_data()
    {
        QTest::addColumn<bool>("isUser");
        QTest::addColumn<QString>("member");
        // A row replaces one member with the parsed JSON text, or erases it when the text is
        // empty. Each row must make the whole read throw FormatException.
        QTest::addColumn<QString>("value"); // JSON text; empty removes the member

        QTest::newRow("user id as a number") << true << "id" << "42";
        QTest::newRow("user without username") << true << "username" << "";
        QTest::newRow("user role null") << true << "role" << "null";
        QTest::newRow("user first name as a number") << true << "first_name" << "1";
        QTest::newRow("user email as a boolean") << true << "email" << "false";
        QTest::newRow("user flag as text") << true << "can_add_stock" << "\"true\"";
        // The integer 1 is not accepted where a boolean is required.
        QTest::newRow("user active flag as 1") << true << "is_active" << "1";
        QTest::newRow("user date that is no date") << true << "date_joined" << "\"yesterday\"";
        QTest::newRow("user date as a number") << true << "last_login" << "1700000000";
        QTest::newRow("shop without code") << false << "code" << "";
        QTest::newRow("shop name as an object") << false << "name" << "{}";
        // tax_rate must be text, so the number 18 fails, whereas coordinates accept numbers.
        QTest::newRow("shop tax rate as a number") << false << "tax_rate" << "18";
        QTest::newRow("shop location request as text") << false << "location_update_requested" << "\"yes\"";
        // Month 13 is not a valid date, so the read fails instead of skipping the member.
        QTest::newRow("shop created at bad date") << false << "created_at" << "\"2024-13-01T00:00:00Z\"";
    }

    void malformedMembersFailTheReading()
    {
        QFETCH(bool, isUser);
        QFETCH(QString, member);
        QFETCH(QString, value);
        Json object = isUser ? replyUserJson() : replyShopJson();
        if (value.isEmpty())
            object.erase(member.toStdString());
        else
            object[member.toStdString()] = Json::parse(value.toStdString());
        if (isUser)
            QVERIFY_THROWS_EXCEPTION(FormatException, UserModel::fromJson(object));
        else
            QVERIFY_THROWS_EXCEPTION(FormatException, ShopModel::fromJson(object));
    }

    // max_discount_percentage falls back to 0.0 for a boolean, an array, unparseable text or an
    // object, and none of these fails the read.
    void decimalMembersNeverFailTheReading()
    {
        Json object = replyUserJson();
        for (const Json &odd : {Json(true), Json::array(), Json("12,5%"), Json::object()}) {
            object["max_discount_percentage"] = odd;
            QCOMPARE(UserModel::fromJson(object).maxDiscountPercentage, 0.0);
        }
    }

    // Equality compares the time kind as well as the instant: the same moment held as local time
    // and as UTC makes the models unequal, while two identical UTC values are equal.
    void dateTimesDifferingInZoneKindAreUnequal()
    {
        UserModel utc = UserModel::fromJson(replyUserJson());
        utc.updatedAt = QDateTime(QDate(2024, 3, 2), QTime(9, 15), Qt::UTC);
        UserModel local = utc;
        local.updatedAt = utc.updatedAt->toLocalTime(); // the same instant
        QVERIFY(!(local == utc));
        UserModel sameUtc = utc;
        sameUtc.updatedAt = QDateTime(QDate(2024, 3, 2), QTime(9, 15), Qt::UTC);
        QVERIFY(sameUtc == utc);
    }

    void names_data()
    {
        // fullName joins the present, non-empty names with a space and trims the result, falling
        // back to username. initials uppercases the first letters of both names when both are
        // non-empty, otherwise the first two letters of username.
        QTest::addColumn<QString>("firstName"); // "<null>" for a missing name
        QTest::addColumn<QString>("lastName");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("fullName");
        QTest::addColumn<QString>("initials");

        // Names are not capitalised in fullName, but the initials are uppercased, giving "AL".
        QTest::newRow("both names") << "ann" << "lee" << "annl" << "ann lee" << "AL";
        // With the last name absent the initials come from the username: "annl" gives "AN".
        QTest::newRow("first name, null last name") << "Ann" << "<null>" << "annl" << "Ann" << "AN";
        QTest::newRow("first name, empty last name") << "Ann" << "" << "zoe" << "Ann" << "ZO";
        QTest::newRow("last name only") << "<null>" << "Lee" << "zoe" << "Lee" << "ZO";
        QTest::newRow("no names") << "" << "<null>" << "zoe" << "zoe" << "ZO";
        QTest::newRow("one-letter username") << "<null>" << "<null>" << "x" << "x" << "X";
        // Only the outer spaces are trimmed: " Ann " + " " + " Lee " leaves "Ann   Lee". The
        // initials take the untrimmed first characters, which are spaces.
        QTest::newRow("names with spaces") << " Ann " << " Lee " << "zoe" << "Ann   Lee" << "  ";
        QTest::newRow("empty username") << "<null>" << "<null>" << "" << "" << "";
    }

    void names()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, lastName);
        QFETCH(QString, username);
        QFETCH(QString, fullName);
        QFETCH(QString, initials);
        UserModel user;
        user.username = username;
        if (firstName != QLatin1String("<null>"))
            user.firstName = firstName;
        if (lastName != QLatin1String("<null>"))
            user.lastName = lastName;
        QCOMPARE(user.fullName(), fullName);
        QCOMPARE(user.initials(), initials);
    }

    void fullAddress_data()
    {
        // fullAddress joins the present, non-empty parts with ", " and does not trim them.
        QTest::addColumn<QString>("address"); // "<null>" for a missing value
        QTest::addColumn<QString>("city");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("expected");

        QTest::newRow("all three") << "Plot 4" << "Kampala" << "Uganda" << "Plot 4, Kampala, Uganda";
        // An empty address is skipped like an absent one, leaving only the city.
        QTest::newRow("empty address, null country") << "" << "Kampala" << "<null>" << "Kampala";
        QTest::newRow("address and country") << "Plot 4" << "<null>" << "Uganda" << "Plot 4, Uganda";
        QTest::newRow("values kept as they stand") << " Plot 4 " << "" << "Uganda" << " Plot 4 , Uganda";
        // With nothing usable the result is an empty string.
        QTest::newRow("none") << "<null>" << "" << "<null>" << "";
    }

    void fullAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, city);
        QFETCH(QString, country);
        QFETCH(QString, expected);
        // Turns the "<null>" marker into nullopt and keeps every other text, including an empty
        // one, as a present value.
        const auto value = [](const QString &text) {
            return text == QLatin1String("<null>") ? std::nullopt : std::optional<QString>(text);
        };
        ShopModel shop;
        shop.address = value(address);
        shop.city = value(city);
        shop.country = value(country);
        QCOMPARE(shop.fullAddress(), expected);
    }

    void debugTextNamesEveryField()
    {
        const QString user = UserModel::fromJson(replyUserJson()).toString();
        // toString writes "TypeName(field: value, ...)" using the model's field names, with null
        // for absent values.
        QVERIFY(user.startsWith(QStringLiteral("UserModel(id: 7d1c2f4e-0b7a-4c55-9a51-2f0e6c1d9b30, username: ann, ")));
        QVERIFY(user.contains(QStringLiteral(", avatar: null, ")));
        QVERIFY(user.endsWith(QStringLiteral(", updatedAt: null)")));
        const QString shop = ShopModel::fromJson(replyShopJson()).toString();
        QVERIFY(shop.startsWith(QStringLiteral("ShopModel(id: s-1, name: Corner Shop, ")));
        // The JSON member region appears under the model's own field name, regionId.
        QVERIFY(shop.contains(QStringLiteral(", regionId: r-9, regionName: Central, ")));
    }
};

TESOKA_TEST(UserShopModelTest);
#include "UserShopModelTest.moc"
