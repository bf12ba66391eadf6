#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The strict readers of the stock-order records: each throws
// FormatException naming the member when its JSON type is wrong.
namespace OrderFields {

// The member must be a JSON object.
const Json &object(const Json &value, const char *what);
// A JSON string, required.
QString text(const Json &object, const char *key);
// A JSON string or null (missing counts as null).
std::optional<QString> optText(const Json &object, const char *key);
// A JSON integer, required.
qint64 integer(const Json &object, const char *key);
// Money: a number or numeric text; anything else 0.
double money(const Json &object, const char *key);
// An ISO 8601 JSON string, required.
QDateTime dateTime(const Json &object, const char *key);
// Null, missing, or an ISO 8601 JSON string.
void checkOptionalDateTime(const Json &object, const char *key);

} // namespace OrderFields
