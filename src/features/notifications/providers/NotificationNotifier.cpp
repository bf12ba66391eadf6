/*
 * Keeps a NotificationState in step with the NotificationService: on construction it subscribes to
 * the service's notification stream, then loads once, setting the loading flag and afterwards
 * either the service's list or an error message. The four actions only forward to the service and
 * set no state themselves, so their effect reaches the state only through the stream.
 */
#include "features/notifications/providers/NotificationNotifier.h"

#include "core/services/NotificationService.h"
#include "core/utils/ErrorMessages.h"

#include <QPointer>

NotificationNotifier::NotificationNotifier(NotificationService &service, QObject *parent)
    : StateNotifier<NotificationState>(NotificationState{}, parent), m_service(service)
{
    // Listening first means the loaded list also arrives through the stream.
    _listenToChanges();
    _initialize();
}

QCoro::Task<> NotificationNotifier::markAsRead(QString id)
{
    co_await m_service.markAsRead(std::move(id));
}

QCoro::Task<> NotificationNotifier::markAllAsRead()
{
    co_await m_service.markAllAsRead();
}

QCoro::Task<> NotificationNotifier::deleteNotification(QString id)
{
    co_await m_service.deleteNotification(std::move(id));
}

QCoro::Task<> NotificationNotifier::clearAll()
{
    co_await m_service.clearAll();
}

QCoro::Task<> NotificationNotifier::_initialize()
{
    QPointer<NotificationNotifier> self(this);
    // Only the loading flag changes; the list stays, and since copyWith always replaces the error,
    // an earlier one is cleared.
    setState(state().copyWith(std::nullopt, true));
    // The failure is kept so the state is set once, after the self check and outside the catch.
    std::exception_ptr failure;
    try {
        co_await m_service.initialize();
    } catch (...) {
        failure = std::current_exception();
    }
    // The notifier may be destroyed while the service initializes.
    if (!self)
        co_return;
    if (failure)
        setState(state().copyWith(std::nullopt, false, getErrorMessage(failure)));
    else
        setState(state().copyWith(m_service.notifications(), false));
}

void NotificationNotifier::_listenToChanges()
{
    connect(&m_service, &NotificationService::notificationStream, this,
            [this](const QList<AppNotification> &notifications) { setState(state().copyWith(notifications)); });
}
