#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The readers the return records share. A member that is null reads as
// missing everywhere; "else" keys are read only when the first is missing.
namespace ReturnFields {

// The member, or the second one when the first is missing or null.
const Json &either(const Json &object, const char *key, const char *elseKey);

// Text form: a string itself, a number in decimal notation, anything else
// as compact JSON; empty when missing.
QString text(const Json &value);
// As text, none when missing.
std::optional<QString> optionalText(const Json &value);
// A number, or text holding a decimal number; anything else 0.
double amount(const Json &value);
// A string, or none when missing; any other kind fails.
std::optional<QString> strictString(const Json &object, const char *key);
// A JSON boolean, or none when missing; any other kind fails.
std::optional<bool> strictBool(const Json &value, const char *key);
// The text form parsed as an ISO 8601 date or date-time (malformed text
// fails); the clock's now when missing.
QDateTime dateOrNow(const Json &value);

} // namespace ReturnFields
