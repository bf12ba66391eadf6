#pragma once

#include "core/utils/Json.h"

#include <optional>

// The product record's decimal reader.
namespace DecimalParser {
// A number, or numeric text (malformed text throws FormatException); else 0.0.
double parse(const Json &value);
// A number or numeric text; malformed text, absence and anything else give nullopt.
std::optional<double> parseNullable(const Json &value);
} // namespace DecimalParser
