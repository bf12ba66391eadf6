#pragma once

#include "core/models/UserModel.h"
#include "core/services/ApiRequest.h"
#include "core/utils/Json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

class ApiClient;

// A new staff account as the add form gives it; optional texts empty when
// not given.
struct NewUser
{
    QString username;
    QString password;
    QString role;
    QString email{};
    QString firstName{};
    QString lastName{};
    QString phone{};
};

// The staff accounts of "/accounts/" over the shared client. A failure of
// the client becomes an AppException with the operation's own message (its
// text form "Exception: " + message); a write the offline queue kept passes
// unchanged, so its kept text is shown alone. Replies of another shape fail
// as read.
class UserService
{
public:
    explicit UserService(ApiClient &client);

    // Page 1 of 50; an empty role or search is not sent.
    QCoro::Task<QList<UserModel>> getUsers(std::optional<QString> role = std::nullopt,
                                           std::optional<QString> search = std::nullopt);
    QCoro::Task<UserModel> getUser(QString id);
    QCoro::Task<UserModel> createUser(NewUser user);
    // The fields are sent as given.
    QCoro::Task<UserModel> updateUser(QString id, Json fields);
    QCoro::Task<> deleteUser(QString id);
    QCoro::Task<Json> resetPassword(QString id);
    QCoro::Task<Json> toggleUserActive(QString id);

    // The create body: the three required keys, the optional texts not blank,
    // then the role's default permissions.
    static Json createBody(const NewUser &user);
    // The list of a reply: "results" of an object, a bare array, else nothing.
    static QList<UserModel> readUsers(const Json &body);

private:
    enum class Operation { list, read, create, update, remove, resetPassword, toggleActive };

    QCoro::Task<ApiResponse> _send(Operation operation, ApiRequest request);
    [[noreturn]] static void _translate(Operation operation, const TransportFailure &failure);

    ApiClient &m_client;
};
