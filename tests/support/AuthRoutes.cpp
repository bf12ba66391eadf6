/*
 * Implements the backend double's account routes as free functions over BackendAuth. Each function
 * validates the JSON body before touching stored shops, users or tokens. Body errors come back as
 * 400 with a list of messages per field, and bad credentials or tokens as 401. Login, registration
 * and refresh get a token pair from issueTokens, while refresh and logout retire the refresh token
 * they were given. installAuthRoutes binds the handlers to paths and marks which ones need no
 * signed-in user.
 */
#include "AuthRoutes.h"

#include "BackendDouble.h"

#include "core/utils/Clock.h"

#include <initializer_list>

namespace {

const QString Post = QStringLiteral("POST");

std::string nowText()
{
    // ISO text of the current UTC time, used for last_login and the shop's update stamps.
    return json::toStd(Clock::now().toUTC().toString(Qt::ISODate));
}

// 400 with a message per missing, blank or non-text member, as the backend's
// field validation answers; nullopt when all are there.
std::optional<BackendReply> missingTexts(const Json &body, std::initializer_list<const char *> keys)
{
    // Every key is checked, so one reply lists all bad fields. For example, {"username": 5,
    // "password": ""} checked for shop_username, username and password gives three entries:
    // required, not a valid string, and may not be blank.
    Json errors = Json::object();
    for (const char *key : keys) {
        const Json &value = json::member(body, key);
        if (value.is_null())
            errors[key] = {"This field is required."};
        else if (!value.is_string())
            errors[key] = {"Not a valid string."};
        else if (value.get<std::string>().empty())
            errors[key] = {"This field may not be blank."};
    }
    if (errors.empty())
        return std::nullopt;
    return BackendReply::json(400, errors);
}

QString text(const Json &body, const char *key)
{
    return json::stringOr(body, key);
}

BackendReply invalidToken()
{
    return BackendReply::json(401, {{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}});
}

QString userIdOf(const RouteContext &context)
{
    return context.user ? json::stringOr(*context.user, "id") : QString();
}

BackendReply notSignedIn()
{
    return BackendReply::detail(401, QStringLiteral("Authentication credentials were not provided."));
}

std::optional<double> number(const Json &value)
{
    // Accepts a JSON number or numeric text, so 0.35 and "0.35" both give 0.35. Text such as
    // "abc", booleans and null give nullopt, which updateLocation reports as invalid.
    if (value.is_number())
        return value.get<double>();
    bool ok = false;
    const double parsed = value.is_string() ? json::toQString(value.get<std::string>()).toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(parsed) : std::nullopt;
}

BackendReply login(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (auto invalid = missingTexts(body, {"shop_username", "username", "password"}))
        return *invalid;
    // An unknown or inactive shop or user fails the same way as a wrong password, with one 401
    // message.
    const auto userId =
        auth.checkCredentials(text(body, "shop_username"), text(body, "username"), text(body, "password"));
    if (!userId)
        return BackendReply::detail(401, QStringLiteral("No active account found with the given credentials"));
    // last_login is written before the user is read back, so the reply's user already carries the
    // new time.
    auth.updateUser(*userId, {{"last_login", nowText()}});
    const auto tokens = auth.issueTokens(*userId);
    const Json user = auth.userById(*userId).value_or(Json());
    return BackendReply::json(200, {{"access", json::toStd(tokens.access)},
                                    {"refresh", json::toStd(tokens.refresh)},
                                    {"user", user},
                                    {"shop", auth.shop(json::stringOr(user, "shop_id")).value_or(Json())}});
}

BackendReply registerAccount(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (auto invalid =
            missingTexts(body, {"shop_username", "username", "email", "first_name", "last_name", "password"}))
        return *invalid;
    const QString shopUsername = text(body, "shop_username");
    // Shop usernames must be unique across the whole double, and the new account becomes the
    // shop's admin.
    if (auth.shopByUsername(shopUsername))
        return BackendReply::json(400, {{"shop_username", {"A shop with this username already exists."}}});
    // A present, non-null phone number is copied as given to both the shop and the user; otherwise
    // both get null.
    const Json phone = json::isNullOrMissing(body, "phone_number") ? Json() : body["phone_number"];
    const Json shop = auth.addShop(shopUsername, {{"email", body["email"]}, {"phone", phone}});
    const Json user = auth.addUser(json::stringOr(shop, "id"), text(body, "username"), text(body, "password"),
                                   QStringLiteral("admin"),
                                   {{"email", body["email"]},
                                    {"first_name", body["first_name"]},
                                    {"last_name", body["last_name"]},
                                    {"phone", phone},
                                    {"last_login", nowText()}});
    const auto tokens = auth.issueTokens(json::stringOr(user, "id"));
    // These token keys are "access_token" and "refresh_token", unlike the "access" and "refresh"
    // of login and refresh.
    return BackendReply::json(201, {{"user", user},
                                    {"shop", shop},
                                    {"access_token", json::toStd(tokens.access)},
                                    {"refresh_token", json::toStd(tokens.refresh)}});
}

BackendReply refreshToken(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (auto invalid = missingTexts(body, {"refresh"}))
        return *invalid;
    const QString refresh = text(body, "refresh");
    const auto userId = auth.userForRefreshToken(refresh);
    if (!userId)
        return invalidToken();
    // The old refresh token is retired before the new pair is issued, so presenting it again
    // answers 401.
    auth.expireRefreshToken(refresh);
    const auto tokens = auth.issueTokens(*userId);
    return BackendReply::json(200, {{"access", json::toStd(tokens.access)}, {"refresh", json::toStd(tokens.refresh)}});
}

BackendReply verifyToken(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (auto invalid = missingTexts(body, {"token"}))
        return *invalid;
    const QString token = text(body, "token");
    // Either kind of live token passes; the reply body is an empty object.
    if (!auth.userForAccessToken(token) && !auth.userForRefreshToken(token))
        return invalidToken();
    return BackendReply::json(200, Json::object());
}

BackendReply logout(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (auto invalid = missingTexts(body, {"refresh"}))
        return *invalid;
    const QString refresh = text(body, "refresh");
    // An unknown or retired refresh token gets 400 here, not the 401 of the refresh route, though
    // with the same detail and code.
    if (!auth.userForRefreshToken(refresh))
        return BackendReply::json(400, {{"detail", "Token is invalid or expired"}, {"code", "token_not_valid"}});
    auth.expireRefreshToken(refresh);
    return BackendReply::detail(200, QStringLiteral("Successfully logged out."));
}

BackendReply profile(BackendAuth &auth, const RouteContext &context)
{
    // A non-public route can still arrive with no user when a test turns token checks off, so the
    // handler answers 401 itself.
    if (!context.user)
        return notSignedIn();
    return BackendReply::json(200, auth.profile(userIdOf(context)));
}

BackendReply resetPassword(const RouteContext &context)
{
    if (auto invalid = missingTexts(context.body(), {"username"}))
        return *invalid;
    // The same answer whether or not the account exists.
    return BackendReply::detail(200, QStringLiteral("Password reset instructions have been sent."));
}

BackendReply changePassword(BackendAuth &auth, const RouteContext &context)
{
    if (!context.user)
        return notSignedIn();
    const Json body = context.body();
    if (auto invalid = missingTexts(body, {"old_password", "new_password", "new_password_confirm"}))
        return *invalid;
    const QString userId = userIdOf(context);
    // The old password is checked first, so a wrong old password together with mismatched new ones
    // reports only old_password.
    if (!auth.checkPassword(userId, text(body, "old_password")))
        return BackendReply::json(400, {{"old_password", {"Old password is incorrect."}}});
    if (text(body, "new_password") != text(body, "new_password_confirm"))
        return BackendReply::json(400, {{"new_password_confirm", {"Passwords do not match."}}});
    // Only the password changes; tokens already issued stay registered.
    auth.setPassword(userId, text(body, "new_password"));
    return BackendReply::detail(200, QStringLiteral("Password changed successfully."));
}

BackendReply updateLocation(BackendAuth &auth, const RouteContext &context)
{
    if (!context.user)
        return notSignedIn();
    const Json body = context.body();
    Json errors = Json::object();
    const auto latitude = number(json::member(body, "latitude"));
    const auto longitude = number(json::member(body, "longitude"));
    // Both coordinates are checked before replying, so a body missing both gets both errors in one
    // 400.
    if (!latitude)
        errors["latitude"] = {"A valid number is required."};
    if (!longitude)
        errors["longitude"] = {"A valid number is required."};
    if (!errors.empty())
        return BackendReply::json(400, errors);
    // The shop comes from the signed-in user, not the body; an unknown shop id leaves nothing
    // updated and the reply's shop null.
    const QString shopId = json::stringOr(*context.user, "shop_id");
    const std::string now = nowText();
    // Saving a location also clears location_update_requested and stamps both times with one
    // moment.
    auth.updateShop(shopId, {{"latitude", *latitude},
                             {"longitude", *longitude},
                             {"location_updated_at", now},
                             {"location_update_requested", false},
                             {"updated_at", now}});
    return BackendReply::json(200, {{"detail", "Shop location updated."},
                                    {"shop", auth.shop(shopId).value_or(Json())}});
}

} // namespace

void installAuthRoutes(BackendDouble &backend)
{
    // The lambdas hold a reference to the backend's BackendAuth, which stays valid only while the
    // backend lives.
    BackendAuth &auth = backend.auth();
    // The first six routes are public so a client without a token can sign in, register, refresh,
    // verify, log out or ask for a reset.
    const auto open = RouteAccess::Public;
    backend.route(Post, QStringLiteral("/auth/login/"), [&auth](const RouteContext &c) { return login(auth, c); }, open);
    backend.route(Post, QStringLiteral("/auth/register/"),
                  [&auth](const RouteContext &c) { return registerAccount(auth, c); }, open);
    backend.route(Post, QStringLiteral("/auth/token/refresh/"),
                  [&auth](const RouteContext &c) { return refreshToken(auth, c); }, open);
    backend.route(Post, QStringLiteral("/auth/verify/"), [&auth](const RouteContext &c) { return verifyToken(auth, c); },
                  open);
    backend.route(Post, QStringLiteral("/auth/logout/"), [&auth](const RouteContext &c) { return logout(auth, c); },
                  open);
    backend.route(Post, QStringLiteral("/auth/reset-password/"), resetPassword, open);
    backend.route(QStringLiteral("GET"), QStringLiteral("/auth/profile/"),
                  [&auth](const RouteContext &c) { return profile(auth, c); });
    backend.route(Post, QStringLiteral("/auth/change-password/"),
                  [&auth](const RouteContext &c) { return changePassword(auth, c); });
    backend.route(Post, QStringLiteral("/shops/update-location/"),
                  [&auth](const RouteContext &c) { return updateLocation(auth, c); });
}
