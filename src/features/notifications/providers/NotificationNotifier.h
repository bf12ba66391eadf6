#pragma once

#include "core/state/ProviderHolder.h"
#include "features/notifications/providers/NotificationState.h"

#include <QCoroTask>

class NotificationService;

// Loads the notification list once and then mirrors every list the service
// publishes. The service must outlive the notifier.
class NotificationNotifier : public StateNotifier<NotificationState>
{
public:
    explicit NotificationNotifier(NotificationService &service, QObject *parent = nullptr);

    QCoro::Task<> markAsRead(QString id);
    QCoro::Task<> markAllAsRead();
    QCoro::Task<> deleteNotification(QString id);
    QCoro::Task<> clearAll();

private:
    QCoro::Task<> _initialize();
    void _listenToChanges();

    NotificationService &m_service;
};
