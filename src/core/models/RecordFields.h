#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Typed reading and writing of record fields. A reader throws
// FormatException when a member has the wrong JSON type; `record` names the
// record in the message.
namespace RecordFields {

// Present and JSON text.
QString requiredString(const Json &object, const char *key, const char *record);
// JSON text, or nullopt when null or missing.
std::optional<QString> optionalString(const Json &object, const char *key, const char *record);
// A JSON boolean, or the fallback when null or missing.
bool boolOr(const Json &object, const char *key, bool fallback, const char *record);
// ISO 8601 text, or nullopt when null or missing. A value with a zone becomes
// UTC, one without stays local time.
std::optional<QDateTime> optionalDateTime(const Json &object, const char *key, const char *record);

Json toJson(const std::optional<QString> &value);
// ISO 8601 with milliseconds, "Z" for UTC and no zone for local time.
Json toJson(const std::optional<QDateTime> &value);

// Same instant and same time zone kind.
bool sameDateTime(const std::optional<QDateTime> &a, const std::optional<QDateTime> &b);

// Field values as the debug text shows them ("null" when absent).
QString debugText(const std::optional<QString> &value);
QString debugText(const std::optional<QDateTime> &value);
QString debugText(bool value);
QString debugText(double value);

size_t hashOf(const std::optional<QString> &value, size_t seed);
size_t hashOf(const std::optional<QDateTime> &value, size_t seed);

} // namespace RecordFields
