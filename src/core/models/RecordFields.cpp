/*
 * Shared helpers that read, write, compare, print and hash the optional fields of record types
 * such as ShopModel. Each reader looks the key up through json::member and, where allowed, accepts
 * null as absent. Otherwise it throws a FormatException built by fail, naming the record, the key
 * and the expected kind.
 */
#include "core/models/RecordFields.h"

#include "core/utils/Exceptions.h"

#include <QHash>

namespace RecordFields {

namespace {

[[noreturn]] void fail(const char *record, const char *key, const char *expected)
{
    // For example, ShopModel, phone and "text or null" give: ShopModel: "phone" must be text or
    // null.
    throw FormatException(QStringLiteral("%1: \"%2\" must be %3")
                              .arg(QLatin1String(record), QLatin1String(key), QLatin1String(expected)));
}

} // namespace

QString requiredString(const Json &object, const char *key, const char *record)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        fail(record, key, "text");
    return json::toQString(value.get<std::string>());
}

std::optional<QString> optionalString(const Json &object, const char *key, const char *record)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        fail(record, key, "text or null");
    return json::toQString(value.get<std::string>());
}

bool boolOr(const Json &object, const char *key, bool fallback, const char *record)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_boolean())
        fail(record, key, "a boolean or null");
    return value.get<bool>();
}

std::optional<QDateTime> optionalDateTime(const Json &object, const char *key, const char *record)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        fail(record, key, "an ISO 8601 date-time or null");
    // Text that cannot be parsed throws with the same message as a wrong JSON type.
    const QDateTime parsed = QDateTime::fromString(json::toQString(value.get<std::string>()), Qt::ISODateWithMs);
    if (!parsed.isValid())
        fail(record, key, "an ISO 8601 date-time or null");
    // A value with a zone or offset becomes UTC, so "10:00+02:00" and "08:00Z" compare equal in
    // sameDateTime; a value with no zone keeps local time.
    return parsed.timeSpec() == Qt::LocalTime ? parsed : parsed.toUTC();
}

Json toJson(const std::optional<QString> &value)
{
    return value ? Json(json::toStd(*value)) : Json();
}

Json toJson(const std::optional<QDateTime> &value)
{
    return value ? Json(json::toStd(value->toString(Qt::ISODateWithMs))) : Json();
}

bool sameDateTime(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b)
{
    // Two absent values are equal; one absent and one present are not.
    if (!a || !b)
        return !a && !b;
    // QDateTime == compares only instants, so the timeSpec check keeps a UTC value and a local
    // value of the same instant apart.
    return *a == *b && a->timeSpec() == b->timeSpec();
}

QString debugText(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("null"));
}

QString debugText(const std::optional<QDateTime> &value)
{
    return value ? value->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString debugText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString debugText(double value)
{
    // Printed through JSON serialisation, so the number text matches what a Json dump writes.
    return json::toQString(Json(value).dump());
}

size_t hashOf(const std::optional<QString> &value, size_t seed)
{
    // An absent value is hashed as the integer 0, so nullopt still mixes in the seed.
    return value ? qHash(*value, seed) : qHash(0, seed);
}

size_t hashOf(const std::optional<QDateTime> &value, size_t seed)
{
    // Hashes the instant and the timeSpec, the same two things sameDateTime compares, so equal
    // values hash equal.
    return value ? qHashMulti(seed, value->toMSecsSinceEpoch(), int(value->timeSpec())) : qHash(0, seed);
}

} // namespace RecordFields
