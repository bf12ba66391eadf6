#pragma once

#include "core/utils/Json.h"

#include <QDateTime>

#include <optional>

// The readers the sale records share. The lenient ones never throw; the
// others throw FormatException on a missing or wrongly typed member.
namespace SaleFields {

// Money: a number as it is, numeric text parsed, anything else (unreadable
// text, a boolean, absence) 0.
double _parseDouble(const Json &value);
// A count: an integer as it is, a real rounded half away from zero, text
// holding a decimal integer parsed ("2.5" is no integer), anything else 0.
qint64 _parseInt(const Json &value);

// A JSON number; absent, null, text and anything else fail.
double requireNumber(const Json &object, const char *key);
// A JSON number, or the fallback when absent or null; anything else fails.
double numberOr(const Json &object, const char *key, double fallback);
// A JSON number truncated toward zero, or nullopt when absent or null.
std::optional<qint64> optionalTruncatedInteger(const Json &object, const char *key);
// An ISO 8601 text, or nullopt when absent or null; other kinds and
// malformed text fail.
std::optional<QDateTime> optionalDate(const Json &object, const char *key);

} // namespace SaleFields
