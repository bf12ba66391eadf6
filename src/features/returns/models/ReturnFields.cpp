/*
 * Small readers that the return models use to pull ids, amounts, flags and dates out of backend
 * JSON. They treat null the same as missing and leave decimal, string and ISO parsing to shared
 * helpers.
 */
#include "features/returns/models/ReturnFields.h"

#include "core/utils/Clock.h"
#include "core/utils/DecimalConverter.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

namespace ReturnFields {

const Json &either(const Json &object, const char *key, const char *elseKey)
{
    const Json &first = json::member(object, key);
    // A present, non-null first member wins even if it is empty or of an odd kind. For example,
    // {"shop_id": "", "shop": 5} gives the empty string.
    return first.is_null() ? json::member(object, elseKey) : first;
}

QString text(const Json &value)
{
    // Ids come by the thousand: integers are written without the serializer.
    if (value.is_number_integer())
        return value.is_number_unsigned() ? QString::number(value.get<quint64>()) : QString::number(value.get<qint64>());
    // Null gives an empty QString, so callers cannot tell a null id from a missing one.
    return value.is_null() ? QString() : json::displayText(value);
}

std::optional<QString> optionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return text(value);
}

double amount(const Json &value)
{
    return DecimalConverter::fromJson(value);
}

std::optional<QString> strictString(const Json &object, const char *key)
{
    return RecordReader::optionalString(object, key);
}

std::optional<bool> strictBool(const Json &value, const char *key)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_boolean())
        throw FormatException(QStringLiteral("Expected a boolean for \"%1\"").arg(QLatin1String(key)));
    return value.get<bool>();
}

QDateTime dateOrNow(const Json &value)
{
    // A missing date becomes the current time, so reading the same record twice can give different
    // values.
    if (value.is_null())
        return Clock::now();
    return IsoDateTime::parse(json::displayText(value));
}

} // namespace ReturnFields
