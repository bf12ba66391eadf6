#pragma once

#include "core/models/AppNotification.h"

#include <QList>
#include <QString>

#include <optional>

// What the notifications screen shows.
struct NotificationState
{
    QList<AppNotification> notifications; // in the service's order
    bool isLoading = false;
    std::optional<QString> error;

    // The list and the loading flag keep their values when not given; the
    // error is always replaced, so a copy made without one clears it.
    NotificationState copyWith(std::optional<QList<AppNotification>> notifications = std::nullopt,
                               std::optional<bool> isLoading = std::nullopt,
                               std::optional<QString> error = std::nullopt) const;

    // The unread notifications in list order.
    QList<AppNotification> unread() const;
};
