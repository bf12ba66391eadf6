#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// Reads shared by the purchase and its lines.
namespace PurchaseFields {
// Any value's text form (17 gives "17"); nullopt when absent or null.
std::optional<QString> idText(const Json &object, const char *key);
// The id under idKey, else the one under objectKey: an embedded record's
// "id", or a plain value's text form.
std::optional<QString> relatedId(const Json &object, const char *idKey, const char *objectKey);
// Text under nameKey, else the "name" of the record embedded under objectKey.
std::optional<QString> relatedName(const Json &object, const char *nameKey, const char *objectKey);
// A number or numeric text; absent, null, unreadable or anything else gives 0.
double amount(const Json &object, const char *key);
} // namespace PurchaseFields
