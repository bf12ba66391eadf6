#pragma once

#include "core/utils/Json.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// The backend double's shops, staff accounts and the tokens it issued.
// Shops and users are kept as the JSON records the backend sends; a shop
// also has the username staff type at sign-in. Tokens stay valid until the
// double expires them.
class BackendAuth
{
public:
    struct Tokens
    {
        QString access;
        QString refresh;
    };

    // Adds a shop; fields override or extend the default record. Returns it.
    Json addShop(const QString &shopUsername, const Json &fields = Json::object());
    // Adds a user of a shop with a role ("admin", "manager", "cashier"); an
    // admin or manager gets every permission flag. Returns the record.
    Json addUser(const QString &shopId, const QString &username, const QString &password, const QString &role,
                 const Json &fields = Json::object());

    std::optional<Json> shop(const QString &shopId) const;
    std::optional<Json> shopByUsername(const QString &shopUsername) const;
    // The user by username, in the given shop when shopId is not empty.
    std::optional<Json> user(const QString &username, const QString &shopId = {}) const;
    std::optional<Json> userById(const QString &userId) const;
    // The user's record with "shop" holding their shop, as the profile reads.
    Json profile(const QString &userId) const;
    bool updateShop(const QString &shopId, const Json &changes);
    bool updateUser(const QString &userId, const Json &changes);

    // The user id for these credentials, nullopt when they are wrong or the
    // account or shop is inactive.
    std::optional<QString> checkCredentials(const QString &shopUsername, const QString &username,
                                            const QString &password) const;
    bool checkPassword(const QString &userId, const QString &password) const;
    void setPassword(const QString &userId, const QString &password);
    bool usernameTaken(const QString &shopId, const QString &username) const;
    // The users of a shop (every user when shopId is empty), in the order added.
    std::vector<Json> users(const QString &shopId = {}) const;
    // Removes the user and their tokens; false when there is none.
    bool removeUser(const QString &userId);

    // Tokens as a sign-in issues them (a test that starts signed in).
    Tokens issueTokens(const QString &userId);
    // The user of a valid access token.
    std::optional<QString> userForAccessToken(const QString &token) const;
    std::optional<QString> userForRefreshToken(const QString &token) const;
    bool isAccessTokenValid(const QString &token) const { return m_accessTokens.contains(token); }
    bool isRefreshTokenValid(const QString &token) const { return m_refreshTokens.contains(token); }
    void expireAccessToken(const QString &token) { m_accessTokens.remove(token); }
    void expireRefreshToken(const QString &token) { m_refreshTokens.remove(token); }
    void expireAllAccessTokens() { m_accessTokens.clear(); }
    void expireAllRefreshTokens() { m_refreshTokens.clear(); }

private:
    struct ShopEntry
    {
        QString username;
        Json record;
    };
    struct UserEntry
    {
        QString password;
        Json record;
    };

    ShopEntry *findShop(const QString &shopId);
    const ShopEntry *findShop(const QString &shopId) const;
    UserEntry *findUser(const QString &userId);
    const UserEntry *findUser(const QString &userId) const;

    std::vector<ShopEntry> m_shops;
    std::vector<UserEntry> m_users;
    QHash<QString, QString> m_accessTokens;  // token to user id
    QHash<QString, QString> m_refreshTokens; // token to user id
    int m_nextShopId = 1;
    int m_nextUserId = 1;
};
