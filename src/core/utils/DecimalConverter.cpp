/*
 * Reads sign-in JSON numbers leniently: booleans, null, objects and malformed text all give 0.0.
 */
#include "core/utils/DecimalConverter.h"

#include "core/utils/DecimalText.h"

namespace DecimalConverter {

double fromJson(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return readDecimalText(json::toQString(value.get<std::string>())).value_or(0.0);
    return 0.0;
}

Json toJson(double value)
{
    return value;
}

} // namespace DecimalConverter
