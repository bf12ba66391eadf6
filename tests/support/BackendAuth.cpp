/*
 * Keeps the backend double's shops, users and tokens in memory. Shops and users are vectors of
 * entries searched linearly by their record's "id". Tokens are two hashes from token text to user
 * id. Records are JSON objects built with full default fields and then overlaid by merge, so
 * callers set only what differs. Lookups return copies, while updates change the stored entry
 * found by findShop or findUser. A token resolves only while its user exists, and removeUser drops
 * that user's tokens.
 */
#include "BackendAuth.h"

#include "core/utils/Clock.h"

#include <QUuid>

namespace {

std::string nowText()
{
    return json::toStd(Clock::now().toUTC().toString(Qt::ISODate));
}

void merge(Json &record, const Json &fields)
{
    // A non-object, such as a null Json, leaves the record unchanged, so Json() means no changes.
    if (!fields.is_object())
        return;
    for (const auto &[key, value] : fields.items())
        record[key] = value;
}

Json shopRecord(const QString &id, const QString &shopUsername)
{
    const std::string now = nowText();
    // The code is the username in upper case, e.g. "corner" gives "CORNER". A new shop starts
    // active, at coordinates 0, 0, with currency UGX.
    return Json{{"id", json::toStd(id)},
                {"name", json::toStd(shopUsername)},
                {"code", json::toStd(shopUsername.toUpper())},
                {"description", nullptr},
                {"phone", nullptr},
                {"email", nullptr},
                {"address", nullptr},
                {"city", nullptr},
                {"country", nullptr},
                {"business_type", nullptr},
                {"tax_number", nullptr},
                {"registration_number", nullptr},
                {"currency", "UGX"},
                {"tax_rate", "0.00"},
                {"latitude", 0.0},
                {"longitude", 0.0},
                {"region", nullptr},
                {"region_name", nullptr},
                {"location_updated_at", nullptr},
                {"location_update_requested", false},
                {"is_active", true},
                {"created_at", now},
                {"updated_at", now}};
}

Json userRecord(const QString &id, const QString &username, const Json &shop, const QString &role)
{
    // Every role except cashier, compared case-insensitively, counts as managing. "Cashier" gets
    // is_staff false, every permission flag false and a maximum discount of 0, while "admin" gets
    // all flags true and 100.
    const bool manages = role.compare(QLatin1String("cashier"), Qt::CaseInsensitive) != 0;
    const std::string now = nowText();
    Json user{{"id", json::toStd(id)},
              {"username", json::toStd(username)},
              {"email", ""},
              {"first_name", nullptr},
              {"last_name", nullptr},
              {"phone", nullptr},
              {"avatar", nullptr},
              {"address", nullptr},
              {"shop_id", shop["id"]},
              {"shop_name", shop["name"]},
              {"shop_branch", nullptr},
              {"role", json::toStd(role)},
              {"is_active", true},
              {"is_staff", manages},
              {"is_online", false}};
    for (const char *flag : {"can_add_stock", "can_edit_stock", "can_delete_stock", "can_manage_stock",
                             "can_view_reports", "can_manage_users", "can_manage_expenses", "can_give_discount",
                             "can_manage_customers", "can_manage_products", "can_void_sales"})
        user[flag] = manages;
    user["max_discount_percentage"] = manages ? 100.0 : 0.0;
    user["date_joined"] = now;
    user["last_login"] = nullptr;
    user["last_seen"] = nullptr;
    user["updated_at"] = now;
    return user;
}

QString newToken(const char *prefix)
{
    // Id128 gives 32 hex digits without braces or dashes, so a token is the prefix followed by
    // those digits.
    return QLatin1String(prefix) + QUuid::createUuid().toString(QUuid::Id128);
}

QString idOf(const Json &record)
{
    return json::stringOr(record, "id");
}

} // namespace

Json BackendAuth::addShop(const QString &shopUsername, const Json &fields)
{
    // Ids are consecutive numbers kept as text, taken from a counter that only grows, so an id is
    // never handed out twice.
    Json record = shopRecord(QString::number(m_nextShopId++), shopUsername);
    merge(record, fields);
    m_shops.push_back(ShopEntry{shopUsername, record});
    return record;
}

Json BackendAuth::addUser(const QString &shopId, const QString &username, const QString &password,
                          const QString &role, const Json &fields)
{
    const ShopEntry *shop = findShop(shopId);
    // A shop id that matches no shop still adds the user, built from an empty shop object.
    Json record = userRecord(QString::number(m_nextUserId++), username, shop ? shop->record : Json::object(), role);
    merge(record, fields);
    m_users.push_back(UserEntry{password, record});
    return record;
}

BackendAuth::ShopEntry *BackendAuth::findShop(const QString &shopId)
{
    for (auto &entry : m_shops) {
        if (idOf(entry.record) == shopId)
            return &entry;
    }
    return nullptr;
}

const BackendAuth::ShopEntry *BackendAuth::findShop(const QString &shopId) const
{
    // The const overload reuses the non-const search, which only reads.
    return const_cast<BackendAuth *>(this)->findShop(shopId);
}

BackendAuth::UserEntry *BackendAuth::findUser(const QString &userId)
{
    for (auto &entry : m_users) {
        if (idOf(entry.record) == userId)
            return &entry;
    }
    return nullptr;
}

const BackendAuth::UserEntry *BackendAuth::findUser(const QString &userId) const
{
    return const_cast<BackendAuth *>(this)->findUser(userId);
}

std::optional<Json> BackendAuth::shop(const QString &shopId) const
{
    const ShopEntry *entry = findShop(shopId);
    return entry ? std::optional<Json>(entry->record) : std::nullopt;
}

std::optional<Json> BackendAuth::shopByUsername(const QString &shopUsername) const
{
    for (const auto &entry : m_shops) {
        if (entry.username == shopUsername)
            return entry.record;
    }
    return std::nullopt;
}

std::optional<Json> BackendAuth::user(const QString &username, const QString &shopId) const
{
    for (const auto &entry : m_users) {
        // An empty shop id searches every shop and returns the first user with that name, in
        // stored order.
        const bool inShop = shopId.isEmpty() || json::stringOr(entry.record, "shop_id") == shopId;
        if (inShop && json::stringOr(entry.record, "username") == username)
            return entry.record;
    }
    return std::nullopt;
}

std::optional<Json> BackendAuth::userById(const QString &userId) const
{
    const UserEntry *entry = findUser(userId);
    return entry ? std::optional<Json>(entry->record) : std::nullopt;
}

Json BackendAuth::profile(const QString &userId) const
{
    const UserEntry *entry = findUser(userId);
    if (!entry)
        return Json();
    Json record = entry->record;
    const auto userShop = shop(json::stringOr(record, "shop_id"));
    record["shop"] = userShop ? *userShop : Json();
    return record;
}

bool BackendAuth::updateShop(const QString &shopId, const Json &changes)
{
    ShopEntry *entry = findShop(shopId);
    if (!entry)
        return false;
    merge(entry->record, changes);
    return true;
}

bool BackendAuth::updateUser(const QString &userId, const Json &changes)
{
    UserEntry *entry = findUser(userId);
    if (!entry)
        return false;
    merge(entry->record, changes);
    return true;
}

std::optional<QString> BackendAuth::checkCredentials(const QString &shopUsername, const QString &username,
                                                     const QString &password) const
{
    const auto shopRecord = shopByUsername(shopUsername);
    // Only an explicit false in is_active refuses the shop or user, with the same nullopt as a
    // wrong password.
    if (!shopRecord || json::member(*shopRecord, "is_active") == Json(false))
        return std::nullopt;
    const auto userRecord = user(username, idOf(*shopRecord));
    if (!userRecord || json::member(*userRecord, "is_active") == Json(false))
        return std::nullopt;
    const QString userId = idOf(*userRecord);
    return checkPassword(userId, password) ? std::optional<QString>(userId) : std::nullopt;
}

bool BackendAuth::checkPassword(const QString &userId, const QString &password) const
{
    const UserEntry *entry = findUser(userId);
    return entry && entry->password == password;
}

void BackendAuth::setPassword(const QString &userId, const QString &password)
{
    if (UserEntry *entry = findUser(userId))
        entry->password = password;
}

bool BackendAuth::usernameTaken(const QString &shopId, const QString &username) const
{
    return user(username, shopId).has_value();
}

std::vector<Json> BackendAuth::users(const QString &shopId) const
{
    std::vector<Json> records;
    for (const auto &entry : m_users) {
        if (shopId.isEmpty() || json::stringOr(entry.record, "shop_id") == shopId)
            records.push_back(entry.record);
    }
    return records;
}

bool BackendAuth::removeUser(const QString &userId)
{
    // std::erase_if returns how many entries it removed, so the result says whether the id
    // existed. The user's access and refresh tokens are removed either way.
    const auto removed = std::erase_if(m_users, [&userId](const UserEntry &entry) { return idOf(entry.record) == userId; });
    const auto ofUser = [&userId](const QString &owner) { return owner == userId; };
    for (QHash<QString, QString> *tokens : {&m_accessTokens, &m_refreshTokens})
        tokens->removeIf([&ofUser](const auto &item) { return ofUser(item.value()); });
    return removed > 0;
}

BackendAuth::Tokens BackendAuth::issueTokens(const QString &userId)
{
    // Each call adds a new pair without retiring earlier ones, so a user may hold several live
    // tokens at once.
    Tokens tokens{newToken("access-"), newToken("refresh-")};
    m_accessTokens.insert(tokens.access, userId);
    m_refreshTokens.insert(tokens.refresh, userId);
    return tokens;
}

std::optional<QString> BackendAuth::userForAccessToken(const QString &token) const
{
    const auto it = m_accessTokens.constFind(token);
    // A token whose user has been removed resolves to nullopt even while it is still in the hash.
    if (it == m_accessTokens.constEnd() || !findUser(it.value()))
        return std::nullopt;
    return it.value();
}

std::optional<QString> BackendAuth::userForRefreshToken(const QString &token) const
{
    const auto it = m_refreshTokens.constFind(token);
    if (it == m_refreshTokens.constEnd() || !findUser(it.value()))
        return std::nullopt;
    return it.value();
}
