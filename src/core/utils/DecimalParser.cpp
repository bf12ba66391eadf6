/*
 * Reads product JSON decimals: parse throws on bad text, while parseNullable only returns nullopt
 * for it.
 */
#include "core/utils/DecimalParser.h"

#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"

namespace DecimalParser {

double parse(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        const QString text = json::toQString(value.get<std::string>());
        if (const auto number = readDecimalText(text))
            return *number;
        // "1,5" throws here, whereas parseNullable gives nullopt for it.
        throw FormatException(QStringLiteral("Invalid double: ") + text);
    }
    // Null, booleans, arrays and objects read as 0.0 without throwing.
    return 0.0;
}

std::optional<double> parseNullable(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string())
        return readDecimalText(json::toQString(value.get<std::string>()));
    return std::nullopt;
}

} // namespace DecimalParser
