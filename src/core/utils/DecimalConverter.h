#pragma once

#include "core/utils/Json.h"

// Lenient decimal reader of the sign-in records: a number or numeric text,
// anything else 0.0. Never throws.
namespace DecimalConverter {
double fromJson(const Json &value);
Json toJson(double value);
} // namespace DecimalConverter
