#pragma once

#include "core/models/UserModel.h"
#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "core/utils/Json.h"
#include "features/more/services/UserService.h"

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

// The staff list as an asynchronous value: loading from creation until a
// caller loads, then the accounts or the failure as raised. A load shows
// loading without the previous list, and only the latest load started
// settles the value. Writes go through the service and, when they succeed,
// end with an unfiltered load; a failed write reaches its caller and leaves
// the list as it was.
class UsersNotifier : public ProviderHolder
{
public:
    using Users = QList<UserModel>;
    // Told the id of an account an update changed (the kept detail is dropped).
    using UserChanged = std::function<void(const QString &id)>;

    explicit UsersNotifier(UserService &service, UserChanged onUserChanged = {}, QObject *parent = nullptr);

    const AsyncValue<Users> &value() const { return m_value; }

    // Never fails to its caller.
    QCoro::Task<> loadUsers(std::optional<QString> role = std::nullopt, std::optional<QString> search = std::nullopt);
    QCoro::Task<> refresh() { return loadUsers(); }

    QCoro::Task<UserModel> createUser(NewUser user);
    QCoro::Task<UserModel> updateUser(QString id, Json fields);
    QCoro::Task<> deleteUser(QString id);
    QCoro::Task<> toggleUserActive(QString id);
    QCoro::Task<Json> resetPassword(QString id);

    void invalidate() override { loadUsers(); }

private:
    void _publish(AsyncValue<Users> value);

    UserService &m_service;
    UserChanged m_onUserChanged;
    AsyncValue<Users> m_value = AsyncValue<Users>::loading();
    quint64 m_generation = 0;
};
