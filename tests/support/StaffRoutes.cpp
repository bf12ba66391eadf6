/*
 * Serves staff accounts on the backend double through BackendAuth's user records, scoped to the
 * caller's shop. Each route is a free handler taking the auth and the route context;
 * installStaffRoutes binds them to their paths. Handlers find accounts through accountOf, which
 * treats another shop's account as unknown. Create and update pass the body through accountFields,
 * so the password and ids cannot arrive as plain members.
 */
#include "StaffRoutes.h"

#include "BackendDouble.h"
#include "Paging.h"

#include <QUuid>

namespace {

const QString path = QStringLiteral("/accounts/");

QString shopOf(const RouteContext &context)
{
    // The signed-in user's "shop_id" wins. Only without a user is the "X-Shop-ID" header read, as
    // the request sent it.
    if (context.user)
        return json::stringOr(*context.user, "shop_id");
    return QString::fromUtf8(context.request.header("X-Shop-ID"));
}

QString selfId(const RouteContext &context)
{
    // This is empty without a signed-in user. remove and toggleActive compare it with the route's
    // id to refuse acting on one's own account.
    return context.user ? json::stringOr(*context.user, "id") : QString();
}

bool matchesSearch(const Json &user, const QString &search)
{
    // This is a case-insensitive substring test on any of the four members: "ann" matches the
    // username "JoAnn" or the e-mail "ANNA@shop".
    for (const char *key : {"username", "first_name", "last_name", "email"}) {
        if (json::stringOr(user, key).contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The account of the route's ":id" in the caller's shop.
std::optional<Json> accountOf(BackendAuth &auth, const RouteContext &context)
{
    const auto user = auth.userById(context.param("id"));
    // An account in another shop returns nullopt just like an unknown id, so callers answer 404
    // for both.
    if (!user || json::stringOr(*user, "shop_id") != shopOf(context))
        return std::nullopt;
    return user;
}

// The members of a body an account keeps: everything but the password and the ids.
Json accountFields(const Json &body)
{
    Json fields = Json::object();
    for (const auto &[key, value] : body.items()) {
        // The password is dropped because passwords go only through addUser and setPassword. id
        // and shop_id are dropped so a body cannot change which record or shop an account belongs
        // to.
        if (key != "password" && key != "id" && key != "shop_id")
            fields[key] = value;
    }
    return fields;
}

BackendReply list(BackendAuth &auth, const RouteContext &context)
{
    const QString search = context.request.queryValue(QStringLiteral("search")).value_or(QString());
    const QString role = context.request.queryValue(QStringLiteral("role")).value_or(QString());
    std::vector<Json> users = auth.users(shopOf(context));
    std::erase_if(users, [&](const Json &user) {
        // Both filters must pass, and an empty filter is skipped. search is case-insensitive, but
        // role is compared exactly, so "Admin" does not match "admin".
        return (!search.isEmpty() && !matchesSearch(user, search))
            || (!role.isEmpty() && json::stringOr(user, "role") != role);
    });
    return paging::page(users, context.request);
}

BackendReply create(BackendAuth &auth, const RouteContext &context)
{
    const Json body = context.body();
    if (!body.is_object())
        return BackendReply::detail(400, QStringLiteral("Invalid data."));
    // Every missing member is collected before answering, so a body holding only a username gets
    // one 400 with both "password" and "role".
    Json missing = Json::object();
    for (const char *key : {"username", "password", "role"}) {
        if (json::stringOr(body, key).isEmpty())
            missing[key] = Json::array({"This field is required."});
    }
    if (!missing.empty())
        return BackendReply::json(400, missing);
    const QString shopId = shopOf(context);
    const QString username = json::stringOr(body, "username");
    // Names are only checked for clashes within the caller's shop.
    if (auth.usernameTaken(shopId, username))
        return BackendReply::json(400, Json{{"username", Json::array({"A user with that username already exists."})}});
    const QString role = json::stringOr(body, "role");
    // The backend's defaults: no permission until granted.
    Json fields = Json::object();
    // Every flag is true only when the role is exactly "admin". This comparison is case-sensitive,
    // unlike the lowered compare in resetPassword.
    for (const char *flag : {"can_add_stock", "can_edit_stock", "can_delete_stock", "can_manage_stock",
                             "can_view_reports", "can_manage_users", "can_manage_expenses", "can_give_discount",
                             "can_manage_customers", "can_manage_products", "can_void_sales"})
        fields[flag] = role == QLatin1String("admin");
    fields["max_discount_percentage"] = role == QLatin1String("admin") ? 100.0 : 0.0;
    const Json given = accountFields(body);
    // Body members override the defaults, so a cashier sent with "can_void_sales": true gets that
    // permission at once.
    for (const auto &[key, value] : given.items())
        fields[key] = value;
    return BackendReply::json(201, auth.addUser(shopId, username, json::stringOr(body, "password"), role, fields));
}

BackendReply update(BackendAuth &auth, const RouteContext &context)
{
    const auto user = accountOf(auth, context);
    if (!user)
        return BackendReply::notFound();
    const QString id = context.param("id");
    Json changes = accountFields(context.body());
    // Dropping username makes PATCH unable to rename; accountFields has already removed the
    // password and ids.
    changes.erase("username");
    auth.updateUser(id, changes);
    // The user is read again after updateUser, so the reply shows the stored account rather than
    // the body.
    return BackendReply::json(200, *auth.userById(id));
}

BackendReply remove(BackendAuth &auth, const RouteContext &context)
{
    // The existence check comes before the self check, so an unknown id answers 404 rather than
    // 400.
    if (!accountOf(auth, context))
        return BackendReply::notFound();
    if (context.param("id") == selfId(context))
        return BackendReply::detail(400, QStringLiteral("You cannot delete your own account."));
    auth.removeUser(context.param("id"));
    return BackendReply::empty();
}

BackendReply resetPassword(BackendAuth &auth, const RouteContext &context)
{
    // Only a signed-in non-admin is refused, with the role compared ignoring case. A call with no
    // user skips this check and is scoped by the header instead.
    if (context.user && json::stringOr(*context.user, "role").toLower() != QLatin1String("admin"))
        return BackendReply::detail(403, QStringLiteral("You do not have permission to perform this action."));
    const auto user = accountOf(auth, context);
    if (!user)
        return BackendReply::notFound();
    const QString email = json::stringOr(*user, "email");
    if (email.isEmpty())
        return BackendReply::json(400, Json{{"error", "This user has no email address on file."}});
    // The new password is the first ten characters of a fresh UUID's hex form. It is stored but
    // never put in the reply, which only names the e-mail.
    auth.setPassword(context.param("id"), QUuid::createUuid().toString(QUuid::Id128).left(10));
    return BackendReply::json(200, Json{{"message", json::toStd(QStringLiteral("A new password was sent to ") + email)}});
}

BackendReply toggleActive(BackendAuth &auth, const RouteContext &context)
{
    const auto user = accountOf(auth, context);
    if (!user)
        return BackendReply::notFound();
    if (context.param("id") == selfId(context))
        return BackendReply::json(400, Json{{"error", "You cannot deactivate your own account."}});
    // A missing or non-false "is_active" counts as active, so an account without the member is
    // deactivated on its first toggle.
    const bool active = json::member(*user, "is_active") != Json(false);
    auth.updateUser(context.param("id"), Json{{"is_active", !active}});
    const QString state = active ? QStringLiteral("deactivated") : QStringLiteral("activated");
    return BackendReply::json(200, Json{{"message", json::toStd(QStringLiteral("User ") + state)}, {"is_active", !active}});
}

} // namespace

void installStaffRoutes(BackendDouble &backend)
{
    BackendAuth *auth = &backend.auth();
    // Handlers are plain function pointers, so the GET ":id/" lambda below must stay capture-less
    // to convert. Only auth is captured for the routes; backend is used just while installing.
    const auto on = [&backend, auth](const char *method, const QString &pattern,
                                     BackendReply (*handler)(BackendAuth &, const RouteContext &)) {
        backend.route(QString::fromLatin1(method), pattern,
                      [auth, handler](const RouteContext &context) { return handler(*auth, context); });
    };
    on("GET", path, list);
    on("POST", path, create);
    on("GET", path + QStringLiteral(":id/"), [](BackendAuth &a, const RouteContext &context) {
        const auto user = accountOf(a, context);
        return user ? BackendReply::json(200, *user) : BackendReply::notFound();
    });
    on("PATCH", path + QStringLiteral(":id/"), update);
    on("DELETE", path + QStringLiteral(":id/"), remove);
    on("POST", path + QStringLiteral(":id/reset_password/"), resetPassword);
    on("POST", path + QStringLiteral(":id/toggle_active/"), toggleActive);
}
