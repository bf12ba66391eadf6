#pragma once

#include "core/utils/Json.h"

#include <QColor>
#include <QDateTime>
#include <QString>

#include <optional>

// Stored by name, in this order.
enum class NotificationType { sale, lowStock, payment, customer, system, reminder, expense, purchase };
enum class NotificationPriority { low, normal, high, urgent };

QString notificationTypeName(NotificationType type);
QString notificationPriorityName(NotificationPriority priority);

// One in-app notification, kept on this machine only.
struct AppNotification
{
    QString id;
    NotificationType type = NotificationType::system;
    NotificationPriority priority = NotificationPriority::normal;
    QString title;
    QString message;
    QDateTime createdAt;
    bool isRead = false;
    std::optional<QString> actionRoute;
    std::optional<Json> metadata; // a JSON object

    // Throws FormatException when "id", "title", "message" or "created_at" is
    // missing or of the wrong kind, or another member has the wrong kind. An
    // unknown type reads as system, an unknown priority as normal.
    static AppNotification fromJson(const Json &json);
    // All nine keys in their fixed order; the time as local ISO 8601 text.
    Json toJson() const;

    AppNotification copyWith(std::optional<bool> isRead) const;

    // "Just now", "5m ago", "3h ago", "2d ago", then "5/3/2026".
    QString timeAgo() const;
    // The colour of the notification's kind.
    QColor color() const;
    // That colour at 15 % opacity.
    QColor iconBgColor() const;
};
