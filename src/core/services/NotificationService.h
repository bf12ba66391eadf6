#pragma once

#include "core/models/AppNotification.h"

#include <QCoroTask>
#include <QList>
#include <QObject>

#include <memory>

class QSettings;

// The in-app notification history of this machine: newest first, at most
// 100, saved as JSON text in the preferences store after every change and
// published to its watchers through notificationStream.
//
// The stored list is read by initialize(), or before the first change when
// that comes earlier, so a notification added before the screen loads the
// list never overwrites the stored history.
class NotificationService : public QObject
{
    Q_OBJECT
public:
    static constexpr qsizetype maxNotifications = 100;
    static constexpr const char *storageKey = "app_notifications";

    // `preferences`: the store to use; nullptr means the application's own.
    explicit NotificationService(std::shared_ptr<QSettings> preferences = nullptr, QObject *parent = nullptr);
    ~NotificationService() override;

    QCoro::Task<> initialize();
    QList<AppNotification> notifications() const { return m_notifications; }

    QCoro::Task<> addNotification(AppNotification notification);
    // Records "New Sale Completed"; an empty customer name reads "Walk-in Customer".
    QCoro::Task<> notifySale(QString invoiceNumber, QString customerName, double amount);
    QCoro::Task<> markAsRead(QString id);
    QCoro::Task<> markAllAsRead();
    QCoro::Task<> deleteNotification(QString id);
    QCoro::Task<> clearAll();

    // Stops publishing.
    void dispose();

Q_SIGNALS:
    // Every change publishes the whole current list.
    void notificationStream(const QList<AppNotification> &notifications);

private:
    void _ensureLoaded();
    void _loadNotifications();
    void _saveNotifications();
    void _publish();
    QSettings &_preferences();

    std::shared_ptr<QSettings> m_preferences;
    QList<AppNotification> m_notifications;
    bool m_loaded = false;
    bool m_disposed = false;
};
