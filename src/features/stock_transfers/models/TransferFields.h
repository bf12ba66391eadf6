#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The lenient readers of the transfer records: any JSON value in its text
// form (the number 17 reads "17").
namespace TransferFields {

// The member's text form; nullopt when it is missing or null.
std::optional<QString> optText(const Json &object, const char *key);
// The member's text form; the empty text when it is missing or null.
QString text(const Json &object, const char *key);
// The text form read as a whole number; 0 when it is not one ("7.0", "abc").
qint64 wholeNumber(const Json &object, const char *key);
// ISO 8601 text; anything else throws FormatException.
QDateTime dateTime(const Json &value);

} // namespace TransferFields
