#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// Typed reads of one member of a record's JSON object. Each throws
// FormatException when the member has the wrong kind; "absent" also covers null.
namespace RecordReader {
// The object itself; anything but a JSON object fails.
const Json &requireObject(const Json &value);
// Text; absent fails.
QString requireString(const Json &object, const char *key);
// Text, or nullopt when absent.
std::optional<QString> optionalString(const Json &object, const char *key);
// A JSON integer (5.0 and "5" fail), or the fallback when absent.
qint64 integerOr(const Json &object, const char *key, qint64 fallback);
// A JSON boolean, or the fallback when absent.
bool boolOr(const Json &object, const char *key, bool fallback);
// An ISO 8601 text; nullopt for anything else. Never throws.
std::optional<QDateTime> lenientDate(const Json &object, const char *key);
// An ISO 8601 text; absent, non-text or malformed fails.
QDateTime requireDate(const Json &object, const char *key);
// The microseconds beyond the milliseconds of an ISO 8601 text (0 to 999);
// 0 for anything else. Never throws.
int extraMicroseconds(const Json &object, const char *key);
} // namespace RecordReader
