/*
 * Converts in-app notifications between JSON and AppNotification and derives display values from
 * them. fromJson reads the required text through RecordFields and maps type and priority names to
 * enum values by their index in fixed name tables. toJson writes them back through the same
 * tables, so the order of the enums and the order of the tables must stay matched. timeAgo and
 * color feed the view, and iconBgColor builds on color.
 */
#include "core/models/AppNotification.h"

#include "core/theme/AppColors.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "core/models/RecordFields.h"

#include <array>

namespace {

// Index i names enum value i, so reordering either this table or the enum changes what stored
// names read as.
constexpr std::array<const char *, 8> typeNames{"sale",   "lowStock", "payment", "customer",
                                                "system", "reminder", "expense", "purchase"};
constexpr std::array<const char *, 4> priorityNames{"low", "normal", "high", "urgent"};

// Linear search of the names. A non-string or unmatched value gives the fallback: for priority,
// "urgent" gives index 3 and "critical" gives normal.
template<class Enum, size_t N>
Enum byName(const Json &value, const std::array<const char *, N> &names, Enum fallback)
{
    if (!value.is_string())
        return fallback;
    for (size_t i = 0; i < N; ++i) {
        if (value.get_ref<const std::string &>() == names[i])
            return Enum(i);
    }
    return fallback;
}

std::optional<Json> optionalObject(const Json &object, const char *key)
{
    // Null gives nullopt; an array, text or number throws rather than being dropped.
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        throw FormatException(QStringLiteral("Expected an object or null for \"%1\"").arg(QLatin1String(key)));
    return value;
}

} // namespace

QString notificationTypeName(NotificationType type)
{
    // at() throws std::out_of_range for a value outside the table rather than reading past its
    // end.
    return QLatin1String(typeNames.at(size_t(type)));
}

QString notificationPriorityName(NotificationPriority priority)
{
    return QLatin1String(priorityNames.at(size_t(priority)));
}

AppNotification AppNotification::fromJson(const Json &json)
{
    using namespace RecordFields;
    static constexpr const char *record = "AppNotification";
    if (!json.is_object())
        throw FormatException(QStringLiteral("AppNotification: expected a JSON object"));
    AppNotification notification;
    notification.id = requiredString(json, "id", record);
    notification.type = byName(json::member(json, "type"), typeNames, NotificationType::system);
    notification.priority = byName(json::member(json, "priority"), priorityNames, NotificationPriority::normal);
    notification.title = requiredString(json, "title", record);
    notification.message = requiredString(json, "message", record);
    notification.createdAt = IsoDateTime::parse(requiredString(json, "created_at", record));
    notification.isRead = boolOr(json, "is_read", false, record);
    notification.actionRoute = optionalString(json, "action_route", record);
    notification.metadata = optionalObject(json, "metadata");
    return notification;
}

Json AppNotification::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["type"] = json::toStd(notificationTypeName(type));
    json["priority"] = json::toStd(notificationPriorityName(priority));
    json["title"] = json::toStd(title);
    json["message"] = json::toStd(message);
    json["created_at"] = json::toStd(IsoDateTime::format(createdAt.toLocalTime()));
    json["is_read"] = isRead;
    // Absent optionals are written as explicit null, so each of the keys is present in the output.
    json["action_route"] = actionRoute ? Json(json::toStd(*actionRoute)) : Json(nullptr);
    json["metadata"] = metadata ? *metadata : Json(nullptr);
    return json;
}

// Only isRead can change; passing nullopt returns an identical copy.
AppNotification AppNotification::copyWith(std::optional<bool> isRead) const
{
    AppNotification copy = *this;
    if (isRead)
        copy.isRead = *isRead;
    return copy;
}

QString AppNotification::timeAgo() const
{
    // Counts seconds from creation to Clock::now(); a createdAt in the future gives a negative
    // count and reads "Just now".
    const qint64 seconds = createdAt.secsTo(Clock::now());
    if (seconds < 60)
        return QStringLiteral("Just now");
    // Integer division truncates, so 150 seconds gives "2m ago" and 7199 gives "1h ago".
    if (seconds < 60 * 60)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    if (seconds < 24 * 60 * 60)
        return QStringLiteral("%1h ago").arg(seconds / (60 * 60));
    if (seconds < 7 * 24 * 60 * 60)
        return QStringLiteral("%1d ago").arg(seconds / (24 * 60 * 60));
    // From seven days on, the text is day/month/year in local time without zero padding, e.g.
    // 5/3/2026.
    const QDate day = createdAt.toLocalTime().date();
    return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QColor AppNotification::color() const
{
    switch (type) {
    case NotificationType::sale:
        return AppColors::green500;
    case NotificationType::lowStock:
        return AppColors::orange500;
    case NotificationType::payment:
        return AppColors::blue500;
    case NotificationType::customer:
        return AppColors::purple500;
    case NotificationType::system:
        return AppColors::grey500;
    case NotificationType::reminder:
        return AppColors::amber500;
    case NotificationType::expense:
        return AppColors::red500;
    case NotificationType::purchase:
        return AppColors::teal500;
    }
    // Reached only for a value outside the eight enumerators, such as one cast from an
    // out-of-range integer.
    return AppColors::grey500;
}

QColor AppNotification::iconBgColor() const
{
    QColor background = color();
    // Keeps the hue and sets alpha to 0.15, so the icon background is a faint tint of the kind
    // colour.
    background.setAlphaF(0.15f);
    return background;
}
