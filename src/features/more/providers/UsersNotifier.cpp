/*
 * Holds the staff list as an AsyncValue and passes every write through UserService. loadUsers
 * numbers its calls so that only the newest one publishes. Create, update, delete and toggle each
 * reload the unfiltered list after the service succeeds, and service exceptions from those writes
 * reach their callers.
 */
#include "features/more/providers/UsersNotifier.h"

#include <QPointer>

UsersNotifier::UsersNotifier(UserService &service, UserChanged onUserChanged, QObject *parent)
    : ProviderHolder(parent), m_service(service), m_onUserChanged(std::move(onUserChanged))
{
}

QCoro::Task<> UsersNotifier::loadUsers(std::optional<QString> role, std::optional<QString> search)
{
    // If load 1 and load 2 overlap and load 1 finishes last, 1 != m_generation (2), so its result
    // or failure is dropped.
    const quint64 generation = ++m_generation;
    _publish(AsyncValue<Users>::loading());
    QPointer self(this);
    try {
        Users users = co_await m_service.getUsers(std::move(role), std::move(search));
        if (self && generation == m_generation)
            _publish(AsyncValue<Users>::data(std::move(users)));
    } catch (...) {
        if (self && generation == m_generation)
            _publish(AsyncValue<Users>::error(std::current_exception()));
    }
}

QCoro::Task<UserModel> UsersNotifier::createUser(NewUser user)
{
    QPointer self(this);
    UserModel created = co_await m_service.createUser(std::move(user));
    if (self)
        co_await loadUsers();
    co_return created;
}

QCoro::Task<UserModel> UsersNotifier::updateUser(QString id, Json fields)
{
    QPointer self(this);
    UserModel updated = co_await m_service.updateUser(id, std::move(fields));
    // If the notifier is gone, the update's result is still returned, but the detail is not
    // dropped and nothing reloads.
    if (!self)
        co_return updated;
    // The detail is dropped before the reload, so the next read of that id fetches it again.
    if (m_onUserChanged)
        m_onUserChanged(id);
    co_await loadUsers();
    co_return updated;
}

QCoro::Task<> UsersNotifier::deleteUser(QString id)
{
    QPointer self(this);
    co_await m_service.deleteUser(std::move(id));
    if (self)
        co_await loadUsers();
}

QCoro::Task<> UsersNotifier::toggleUserActive(QString id)
{
    QPointer self(this);
    co_await m_service.toggleUserActive(std::move(id));
    if (self)
        co_await loadUsers();
}

QCoro::Task<Json> UsersNotifier::resetPassword(QString id)
{
    // The only write that does not reload the list.
    co_return co_await m_service.resetPassword(std::move(id));
}

void UsersNotifier::_publish(AsyncValue<Users> value)
{
    // Every publish emits changed, including the loading state at the start of a load.
    m_value = std::move(value);
    Q_EMIT changed();
}
