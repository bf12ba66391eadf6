#pragma once

#include "core/utils/Json.h"

namespace reports::CashflowFlowAmount {

// The amount of an inflow or outflow line: an object's "total", or the value
// itself, read as a lenient number.
double read(const Json &object, const char *key);

} // namespace reports::CashflowFlowAmount
