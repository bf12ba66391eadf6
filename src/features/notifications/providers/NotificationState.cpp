/*
 * Copies a notification state with chosen fields replaced, and picks out its unread entries.
 */
#include "features/notifications/providers/NotificationState.h"

NotificationState NotificationState::copyWith(std::optional<QList<AppNotification>> notifications,
                                              std::optional<bool> isLoading, std::optional<QString> error) const
{
    NotificationState copy;
    // For example copyWith(std::nullopt, false) keeps the list, sets isLoading to false and leaves
    // no error.
    copy.notifications = notifications ? std::move(*notifications) : this->notifications;
    copy.isLoading = isLoading.value_or(this->isLoading);
    copy.error = std::move(error);
    return copy;
}

QList<AppNotification> NotificationState::unread() const
{
    QList<AppNotification> result;
    for (const AppNotification &notification : notifications) {
        if (!notification.isRead)
            result.append(notification);
    }
    return result;
}
