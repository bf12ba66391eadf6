/*
 * Converts staff records between backend JSON and UserModel, derives role and permission checks
 * from the role string and the flag fields, and supplies display names, debug text, equality and
 * hashing. fromJson reads the same snake_case keys that toJson writes. operator== and qHash cover
 * the same members, with the optional date fields going through sameDateTime and hashOf instead of
 * plain comparison.
 */
#include "core/models/UserModel.h"

#include "core/models/RecordFields.h"
#include "core/utils/DecimalConverter.h"

#include <QHash>
#include <QStringList>

using namespace RecordFields;

namespace {
// Record name handed to every RecordFields reader and mixed first into the seed in qHash.
constexpr const char *kRecord = "UserModel";
} // namespace

UserModel UserModel::fromJson(const Json &json)
{
    // Only id, username and role are required. A missing email or shop_id becomes an empty QString
    // instead of staying optional. The flags fall back to the defaults given to boolOr: is_active
    // true, all others false, so a record that leaves out is_active counts as active.
    UserModel u;
    u.id = requiredString(json, "id", kRecord);
    u.username = requiredString(json, "username", kRecord);
    u.email = optionalString(json, "email", kRecord).value_or(QString());
    u.firstName = optionalString(json, "first_name", kRecord);
    u.lastName = optionalString(json, "last_name", kRecord);
    u.phone = optionalString(json, "phone", kRecord);
    u.avatar = optionalString(json, "avatar", kRecord);
    u.address = optionalString(json, "address", kRecord);
    u.shopId = optionalString(json, "shop_id", kRecord).value_or(QString());
    u.shopName = optionalString(json, "shop_name", kRecord);
    u.shopBranch = optionalString(json, "shop_branch", kRecord);
    u.role = requiredString(json, "role", kRecord);
    u.isActive = boolOr(json, "is_active", true, kRecord);
    u.isStaff = boolOr(json, "is_staff", false, kRecord);
    u.isOnline = boolOr(json, "is_online", false, kRecord);
    u.canAddStock = boolOr(json, "can_add_stock", false, kRecord);
    u.canEditStock = boolOr(json, "can_edit_stock", false, kRecord);
    u.canDeleteStock = boolOr(json, "can_delete_stock", false, kRecord);
    u.canManageStock = boolOr(json, "can_manage_stock", false, kRecord);
    u.canViewReports = boolOr(json, "can_view_reports", false, kRecord);
    u.canManageUsers = boolOr(json, "can_manage_users", false, kRecord);
    u.canManageExpenses = boolOr(json, "can_manage_expenses", false, kRecord);
    u.canGiveDiscount = boolOr(json, "can_give_discount", false, kRecord);
    u.canManageCustomers = boolOr(json, "can_manage_customers", false, kRecord);
    u.canManageProducts = boolOr(json, "can_manage_products", false, kRecord);
    u.canVoidSales = boolOr(json, "can_void_sales", false, kRecord);
    // This is the one member read through DecimalConverter instead of a RecordFields reader, so
    // missing or malformed values are handled by that converter and not labelled with kRecord.
    u.maxDiscountPercentage = DecimalConverter::fromJson(json::member(json, "max_discount_percentage"));
    u.dateJoined = optionalDateTime(json, "date_joined", kRecord);
    u.lastLogin = optionalDateTime(json, "last_login", kRecord);
    u.lastSeen = optionalDateTime(json, "last_seen", kRecord);
    u.updatedAt = optionalDateTime(json, "updated_at", kRecord);
    return u;
}

Json UserModel::toJson() const
{
    // email and shopId are written as plain strings, so an empty one appears as "" instead of
    // going through the optional encoding used for the other text fields.
    Json j = Json::object();
    j["id"] = json::toStd(id);
    j["username"] = json::toStd(username);
    j["email"] = json::toStd(email);
    j["first_name"] = RecordFields::toJson(firstName);
    j["last_name"] = RecordFields::toJson(lastName);
    j["phone"] = RecordFields::toJson(phone);
    j["avatar"] = RecordFields::toJson(avatar);
    j["address"] = RecordFields::toJson(address);
    j["shop_id"] = json::toStd(shopId);
    j["shop_name"] = RecordFields::toJson(shopName);
    j["shop_branch"] = RecordFields::toJson(shopBranch);
    j["role"] = json::toStd(role);
    j["is_active"] = isActive;
    j["is_staff"] = isStaff;
    j["is_online"] = isOnline;
    j["can_add_stock"] = canAddStock;
    j["can_edit_stock"] = canEditStock;
    j["can_delete_stock"] = canDeleteStock;
    j["can_manage_stock"] = canManageStock;
    j["can_view_reports"] = canViewReports;
    j["can_manage_users"] = canManageUsers;
    j["can_manage_expenses"] = canManageExpenses;
    j["can_give_discount"] = canGiveDiscount;
    j["can_manage_customers"] = canManageCustomers;
    j["can_manage_products"] = canManageProducts;
    j["can_void_sales"] = canVoidSales;
    j["max_discount_percentage"] = DecimalConverter::toJson(maxDiscountPercentage);
    j["date_joined"] = RecordFields::toJson(dateJoined);
    j["last_login"] = RecordFields::toJson(lastLogin);
    j["last_seen"] = RecordFields::toJson(lastSeen);
    j["updated_at"] = RecordFields::toJson(updatedAt);
    return j;
}

// The role is lowercased before comparing, so "Admin" and "ADMIN" both count; any other text,
// including an empty role, gives false.
bool UserModel::isAdmin() const
{
    return role.toLower() == QLatin1String("admin");
}

bool UserModel::isManager() const
{
    // Because admins pass too, every check below that starts with isManager() grants admins what
    // it grants managers.
    return role.toLower() == QLatin1String("manager") || isAdmin();
}

bool UserModel::isCashier() const
{
    return role.toLower() == QLatin1String("cashier");
}

// Manager roles get inventory access outright; anyone else needs one of four flags. canDeleteStock
// alone is not enough.
bool UserModel::canAccessInventory() const
{
    return isManager() || canAddStock || canEditStock || canManageStock || canManageProducts;
}

bool UserModel::canAccessExpenses() const
{
    return isManager() || canManageExpenses;
}

bool UserModel::canAccessSuppliers() const
{
    // Either the stock flag or the expenses flag is enough; canAddStock or canEditStock alone is
    // not.
    return isManager() || canManageStock || canManageExpenses;
}

bool UserModel::canAccessReports() const
{
    return isManager() || canViewReports;
}

bool UserModel::salesOnlyAccess() const
{
    // isCashier already excludes managers and admins, so this is true only for the role "cashier"
    // in any case with none of canAddStock, canEditStock, canManageStock, canManageProducts or
    // canViewReports set.
    return isCashier() && !canAccessInventory() && !canAccessReports();
}

QString UserModel::fullName() const
{
    // An optional holding an empty string counts as missing. With first "Ann" and no last name the
    // join gives "Ann ", which trimmed() turns into "Ann". When both are empty, the username is
    // returned untrimmed.
    const QString first = firstName.value_or(QString());
    const QString last = lastName.value_or(QString());
    if (first.isEmpty() && last.isEmpty())
        return username;
    return (first + QLatin1Char(' ') + last).trimmed();
}

QString UserModel::initials() const
{
    const QString first = firstName.value_or(QString());
    const QString last = lastName.value_or(QString());
    // Both names must be non-empty to be used. First "ann" and last "lee" gives "AL", but username
    // "jdoe" with only a first name gives "JD".
    if (!first.isEmpty() && !last.isEmpty())
        return (first.left(1) + last.left(1)).toUpper();
    // left(2) also copes with a one-letter or empty username.
    return username.left(2).toUpper();
}

QString UserModel::toString() const
{
    // Labels use the C++ member names, not the JSON keys. Optional, bool and double members are
    // rendered through debugText.
    const QStringList fields{
        QStringLiteral("id: ") + id,
        QStringLiteral("username: ") + username,
        QStringLiteral("email: ") + email,
        QStringLiteral("firstName: ") + debugText(firstName),
        QStringLiteral("lastName: ") + debugText(lastName),
        QStringLiteral("phone: ") + debugText(phone),
        QStringLiteral("avatar: ") + debugText(avatar),
        QStringLiteral("address: ") + debugText(address),
        QStringLiteral("shopId: ") + shopId,
        QStringLiteral("shopName: ") + debugText(shopName),
        QStringLiteral("shopBranch: ") + debugText(shopBranch),
        QStringLiteral("role: ") + role,
        QStringLiteral("isActive: ") + debugText(isActive),
        QStringLiteral("isStaff: ") + debugText(isStaff),
        QStringLiteral("isOnline: ") + debugText(isOnline),
        QStringLiteral("canAddStock: ") + debugText(canAddStock),
        QStringLiteral("canEditStock: ") + debugText(canEditStock),
        QStringLiteral("canDeleteStock: ") + debugText(canDeleteStock),
        QStringLiteral("canManageStock: ") + debugText(canManageStock),
        QStringLiteral("canViewReports: ") + debugText(canViewReports),
        QStringLiteral("canManageUsers: ") + debugText(canManageUsers),
        QStringLiteral("canManageExpenses: ") + debugText(canManageExpenses),
        QStringLiteral("canGiveDiscount: ") + debugText(canGiveDiscount),
        QStringLiteral("canManageCustomers: ") + debugText(canManageCustomers),
        QStringLiteral("canManageProducts: ") + debugText(canManageProducts),
        QStringLiteral("canVoidSales: ") + debugText(canVoidSales),
        QStringLiteral("maxDiscountPercentage: ") + debugText(maxDiscountPercentage),
        QStringLiteral("dateJoined: ") + debugText(dateJoined),
        QStringLiteral("lastLogin: ") + debugText(lastLogin),
        QStringLiteral("lastSeen: ") + debugText(lastSeen),
        QStringLiteral("updatedAt: ") + debugText(updatedAt),
    };
    return QStringLiteral("UserModel(") + fields.join(QStringLiteral(", ")) + QLatin1Char(')');
}

bool operator==(const UserModel &a, const UserModel &b)
{
    // Every member takes part, and qHash mixes in the same ones, so a member added here must be
    // added there too.
    return a.id == b.id && a.username == b.username && a.email == b.email && a.firstName == b.firstName
        && a.lastName == b.lastName && a.phone == b.phone && a.avatar == b.avatar && a.address == b.address
        && a.shopId == b.shopId && a.shopName == b.shopName && a.shopBranch == b.shopBranch && a.role == b.role
        && a.isActive == b.isActive && a.isStaff == b.isStaff && a.isOnline == b.isOnline
        && a.canAddStock == b.canAddStock && a.canEditStock == b.canEditStock
        && a.canDeleteStock == b.canDeleteStock && a.canManageStock == b.canManageStock
        && a.canViewReports == b.canViewReports && a.canManageUsers == b.canManageUsers
        && a.canManageExpenses == b.canManageExpenses && a.canGiveDiscount == b.canGiveDiscount
        && a.canManageCustomers == b.canManageCustomers && a.canManageProducts == b.canManageProducts
        && a.canVoidSales == b.canVoidSales && a.maxDiscountPercentage == b.maxDiscountPercentage
        && sameDateTime(a.dateJoined, b.dateJoined) && sameDateTime(a.lastLogin, b.lastLogin)
        && sameDateTime(a.lastSeen, b.lastSeen) && sameDateTime(a.updatedAt, b.updatedAt);
}

size_t qHash(const UserModel &u, size_t seed)
{
    // The chaining order is fixed: record name, identity, optional text, shopId, then shopName
    // before shopBranch (the inner hashOf runs first), flags and discount, then dates. Reordering
    // changes every hash value but not equality.
    seed = qHashMulti(seed, QLatin1String(kRecord), u.id, u.username, u.email);
    for (const auto *text : {&u.firstName, &u.lastName, &u.phone, &u.avatar, &u.address})
        seed = hashOf(*text, seed);
    seed = qHashMulti(seed, u.shopId);
    seed = hashOf(u.shopBranch, hashOf(u.shopName, seed));
    seed = qHashMulti(seed, u.role, u.isActive, u.isStaff, u.isOnline, u.canAddStock, u.canEditStock,
                      u.canDeleteStock, u.canManageStock, u.canViewReports, u.canManageUsers,
                      u.canManageExpenses, u.canGiveDiscount, u.canManageCustomers, u.canManageProducts,
                      u.canVoidSales, u.maxDiscountPercentage);
    for (const auto *time : {&u.dateJoined, &u.lastLogin, &u.lastSeen, &u.updatedAt})
        seed = hashOf(*time, seed);
    return seed;
}
