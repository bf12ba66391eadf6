/*
 * Builds the REST requests for staff accounts under "/accounts/", sends them through the
 * ApiClient, and turns replies into UserModel values or JSON objects. Every request goes through
 * _send, which hands a transport failure to _translate, so each operation's failures come out as
 * an AppException with its own message, except kept writes, which are rethrown unchanged.
 * createBody adds role-based permission defaults to a new account, and readUsers accepts either a
 * paged object or a bare array.
 */
#include "features/more/services/UserService.h"

#include "core/services/ApiClient.h"
#include "core/services/ApiPath.h"
#include "core/utils/Exceptions.h"

#include <QStringList>

namespace {

const QString accountsPath = QStringLiteral("/accounts/");

// Always ends in a slash: for action "reset_password/" the path is "/accounts/", the id as
// ApiPath::segment renders it, then "/reset_password/"; with no action it ends in the slash after
// the id.
QString accountPath(const QString &id, const char *action = "")
{
    return accountsPath + ApiPath::segment(id) + QLatin1Char('/') + QLatin1String(action);
}

// Manager defaults: nine permissions set true.
const char *const managerFlags[] = {"can_add_stock",       "can_edit_stock",       "can_manage_stock",
                                    "can_view_reports",    "can_manage_expenses",  "can_give_discount",
                                    "can_manage_customers", "can_manage_products", "can_void_sales"};
// Cashier defaults: only discount and customer permissions.
const char *const cashierFlags[] = {"can_give_discount", "can_manage_customers"};

template<size_t N>
void grant(Json &body, const char *const (&flags)[N], int maxDiscount)
{
    // Sets each flag true and then the discount ceiling, overwriting any key already in the body.
    for (const char *flag : flags)
        body[flag] = true;
    body["max_discount_percentage"] = maxDiscount;
}

// "username: a, b" per member, one line each.
QString fieldLines(const Json &body)
{
    QStringList lines;
    // One line per member in the Json's iteration order; array values are joined with ", ". For
    // example, {"username": ["taken"]} gives "username: taken".
    for (const auto &[key, value] : body.items()) {
        QString text;
        if (value.is_array()) {
            QStringList elements;
            for (const Json &element : value)
                elements << json::textForm(element);
            text = elements.join(QStringLiteral(", "));
        } else {
            text = json::textForm(value);
        }
        lines << json::toQString(key) + QStringLiteral(": ") + text;
    }
    return lines.join(QLatin1Char('\n'));
}

// The "error" member of a 400 reply to reset or toggle; a body that is no
// object fails as read.
QString errorMember(const Json &body, const char *fallback)
{
    // A body that is no object throws FormatException rather than an AppException.
    if (!body.is_object())
        throw FormatException(QStringLiteral("Expected a JSON object"));
    const Json &error = json::member(body, "error");
    // A null "error" member falls back to the given text.
    return error.is_null() ? QString::fromUtf8(fallback) : json::textForm(error);
}

ApiRequest requestOf(const QString &method, QString path, std::optional<Json> body = std::nullopt)
{
    ApiRequest request;
    request.method = method;
    request.path = std::move(path);
    request.body = std::move(body);
    return request;
}

Json objectOf(const Json &body)
{
    // Any shape other than an object throws FormatException; an object is returned as a copy.
    if (!body.is_object())
        throw FormatException(QStringLiteral("Expected a JSON object"));
    return body;
}

} // namespace

UserService::UserService(ApiClient &client) : m_client(client)
{
}

Json UserService::createBody(const NewUser &user)
{
    Json body = Json::object();
    // The three required keys are sent even when empty.
    body["username"] = json::toStd(user.username);
    body["password"] = json::toStd(user.password);
    body["role"] = json::toStd(user.role);
    const std::pair<const char *, const QString *> optional[] = {
        {"email", &user.email}, {"first_name", &user.firstName}, {"last_name", &user.lastName}, {"phone", &user.phone}};
    for (const auto &[key, value] : optional) {
        if (!value->trimmed().isEmpty())
            body[key] = json::toStd(*value);
    }
    // Only "manager" and "cashier" get defaults; a cashier body gains can_give_discount,
    // can_manage_customers and max_discount_percentage 10, while a role such as "admin" gets none.
    if (user.role == QLatin1String("manager"))
        grant(body, managerFlags, 50);
    else if (user.role == QLatin1String("cashier"))
        grant(body, cashierFlags, 10);
    return body;
}

QList<UserModel> UserService::readUsers(const Json &body)
{
    const Json *list = &body;
    // An object with "results" must hold a list there; an object without it gives an empty list,
    // so {"count": 0} yields no users.
    if (body.is_object() && body.contains("results")) {
        list = &body.at("results");
        if (!list->is_array())
            throw FormatException(QStringLiteral("\"results\" is not a list"));
    } else if (!body.is_array()) {
        return {};
    }
    QList<UserModel> users;
    users.reserve(qsizetype(list->size()));
    for (const Json &item : *list)
        users.append(UserModel::fromJson(item));
    return users;
}

void UserService::_translate(Operation operation, const TransportFailure &failure)
{
    // A kept write is rethrown as it is, so its own text reaches the screen.
    if (failure.isKeptWrite())
        throw failure;
    // No status counts as 0 and no reply as a null body, so only the generic message of each case
    // applies.
    const int status = failure.statusCode().value_or(0);
    const Json body = failure.reply() ? failure.reply()->body : Json();
    const QString &message = failure.message();
    switch (operation) {
    case Operation::list:
        throw AppException(QStringLiteral("Failed to load users: ") + message);
    case Operation::read:
        throw AppException(QStringLiteral("Failed to load user: ") + message);
    case Operation::create:
        // A 400 with an object body lists each field's errors, one per line; any other 400 body
        // follows "Validation error: ".
        if (status == 400)
            throw AppException(body.is_object() ? fieldLines(body)
                                                : QStringLiteral("Validation error: ") + json::textForm(body));
        throw AppException(QStringLiteral("Failed to create user: ") + message);
    case Operation::update:
        if (status == 400)
            throw AppException(QStringLiteral("Validation error: ") + json::textForm(body));
        throw AppException(QStringLiteral("Failed to update user: ") + message);
    case Operation::remove:
        if (status == 400)
            throw AppException(QStringLiteral("Cannot delete this user"));
        throw AppException(QStringLiteral("Failed to delete user: ") + message);
    case Operation::resetPassword:
        // 403 is checked before 400, so a forbidden reset never reads the body.
        if (status == 403)
            throw AppException(QStringLiteral("Only owners can reset passwords"));
        if (status == 400)
            throw AppException(errorMember(body, "Cannot reset password"));
        throw AppException(QStringLiteral("Failed to reset password: ") + message);
    case Operation::toggleActive:
        if (status == 403)
            throw AppException(QStringLiteral("You do not have permission to modify this user"));
        if (status == 400)
            throw AppException(errorMember(body, "Cannot modify this user"));
        throw AppException(QStringLiteral("Failed to toggle user status: ") + message);
    }
    // Reached only for an Operation value outside the listed cases.
    throw failure;
}

QCoro::Task<ApiResponse> UserService::_send(Operation operation, ApiRequest request)
{
    try {
        // Only TransportFailure is translated; any other exception passes through unchanged.
        co_return co_await m_client.send(std::move(request));
    } catch (const TransportFailure &failure) {
        // _translate never returns, so the coroutine never falls off its end without a value.
        _translate(operation, failure);
    }
}

QCoro::Task<QList<UserModel>> UserService::getUsers(std::optional<QString> role, std::optional<QString> search)
{
    ApiRequest request = requestOf(QStringLiteral("GET"), accountsPath);
    // Only page 1 with page_size 50 is asked for.
    request.query = {{QStringLiteral("page"), QStringLiteral("1")}, {QStringLiteral("page_size"), QStringLiteral("50")}};
    // An empty search or role is left out of the query just like nullopt; search is added before
    // role.
    if (search && !search->isEmpty())
        request.query.append({QStringLiteral("search"), *search});
    if (role && !role->isEmpty())
        request.query.append({QStringLiteral("role"), *role});
    ApiResponse response = co_await _send(Operation::list, std::move(request));
    co_return co_await readRecordsAsync(std::move(response), &UserService::readUsers);
}

QCoro::Task<UserModel> UserService::getUser(QString id)
{
    ApiRequest request = requestOf(QStringLiteral("GET"), accountPath(id));
    const ApiResponse response = co_await _send(Operation::read, std::move(request));
    co_return UserModel::fromJson(response.data);
}

QCoro::Task<UserModel> UserService::createUser(NewUser user)
{
    ApiRequest request = requestOf(QStringLiteral("POST"), accountsPath, createBody(user));
    const ApiResponse response = co_await _send(Operation::create, std::move(request));
    co_return UserModel::fromJson(response.data);
}

QCoro::Task<UserModel> UserService::updateUser(QString id, Json fields)
{
    ApiRequest request = requestOf(QStringLiteral("PATCH"), accountPath(id), std::move(fields));
    const ApiResponse response = co_await _send(Operation::update, std::move(request));
    co_return UserModel::fromJson(response.data);
}

QCoro::Task<> UserService::deleteUser(QString id)
{
    ApiRequest request = requestOf(QStringLiteral("DELETE"), accountPath(id));
    co_await _send(Operation::remove, std::move(request));
}

QCoro::Task<Json> UserService::resetPassword(QString id)
{
    ApiRequest request = requestOf(QStringLiteral("POST"), accountPath(id, "reset_password/"));
    const ApiResponse response = co_await _send(Operation::resetPassword, std::move(request));
    co_return objectOf(response.data);
}

QCoro::Task<Json> UserService::toggleUserActive(QString id)
{
    ApiRequest request = requestOf(QStringLiteral("POST"), accountPath(id, "toggle_active/"));
    const ApiResponse response = co_await _send(Operation::toggleActive, std::move(request));
    co_return objectOf(response.data);
}
