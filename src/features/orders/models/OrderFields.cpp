/*
 * Provides strict field readers shared by the stock-order models. Each looks up a member by key
 * and throws FormatException naming it when its JSON type is wrong, so one bad member fails the
 * whole record's read. Money is the exception and gives 0 for anything unreadable.
 */
#include "features/orders/models/OrderFields.h"

#include "core/utils/DecimalParser.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"

namespace OrderFields {

namespace {

// Builds the message from the key and the expected kind, for example "quantity" must be a whole
// number.
[[noreturn]] void wrongType(const char *key, const char *expected)
{
    throw FormatException(QStringLiteral("\"%1\" must be %2").arg(QLatin1String(key), QLatin1String(expected)));
}

} // namespace

const Json &object(const Json &value, const char *what)
{
    // Returns the same value so callers can chain, and the caller's what text goes into the
    // message.
    if (!value.is_object())
        throw FormatException(QStringLiteral("Expected %1 object").arg(QLatin1String(what)));
    return value;
}

QString text(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        wrongType(key, "a text");
    return json::toQString(value.get<std::string>());
}

std::optional<QString> optText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    // Null is tested before the string check, so a missing or null member gives none rather than
    // an error.
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongType(key, "a text or null");
    return json::toQString(value.get<std::string>());
}

qint64 integer(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    // A number with a fraction, such as 2.5, fails here rather than being cut to a whole number.
    if (!value.is_number_integer())
        wrongType(key, "a whole number");
    return value.get<qint64>();
}

double money(const Json &object, const char *key)
{
    // Whatever the parser cannot read as a value becomes 0.0 instead of throwing.
    return DecimalParser::parseNullable(json::member(object, key)).value_or(0.0);
}

QDateTime dateTime(const Json &object, const char *key)
{
    return IsoDateTime::parse(text(object, key));
}

void checkOptionalDateTime(const Json &object, const char *key)
{
    // The parsed date is dropped; the call only makes a malformed date throw.
    if (const std::optional<QString> value = optText(object, key))
        IsoDateTime::parse(*value);
}

} // namespace OrderFields
