/*
 * Reads single typed members from a record's JSON object for the model parsers. The strict readers
 * raise FormatException through one shared message builder. The lenient date readers turn any
 * non-text into an empty result or 0, and leave malformed text to IsoDateTime.
 */
#include "features/shared/models/RecordReader.h"

#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"

#include <limits>

namespace RecordReader {

namespace {

// Builds messages such as Expected text for "id". It is marked noreturn, so callers need no value
// after calling it.
[[noreturn]] void fail(const char *key, const char *expected)
{
    throw FormatException(QStringLiteral("Expected %1 for \"%2\"").arg(QLatin1String(expected), QLatin1String(key)));
}

} // namespace

const Json &requireObject(const Json &value)
{
    if (!value.is_object())
        throw FormatException(QStringLiteral("Expected a JSON object"));
    return value;
}

QString requireString(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        fail(key, "text");
    return json::toQString(value.get<std::string>());
}

std::optional<QString> optionalString(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        fail(key, "text or null");
    return json::toQString(value.get<std::string>());
}

qint64 integerOr(const Json &object, const char *key, qint64 fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    // A non-negative integer may be held as unsigned, so it is range-checked first.
    // 9223372036854775808 fails instead of wrapping to a negative qint64.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > std::uint64_t(std::numeric_limits<qint64>::max()))
            fail(key, "a 64-bit integer");
        return qint64(number);
    }
    // Floating-point numbers, text and every other kind end here.
    if (!value.is_number_integer())
        fail(key, "an integer");
    return value.get<qint64>();
}

bool boolOr(const Json &object, const char *key, bool fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_boolean())
        fail(key, "a boolean");
    return value.get<bool>();
}

std::optional<QDateTime> lenientDate(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    // Malformed text is left to tryParse, whose optional result is returned directly.
    return IsoDateTime::tryParse(json::toQString(value.get<std::string>()));
}

QDateTime requireDate(const Json &object, const char *key)
{
    // Absent or non-text fails in requireString before any parsing; the parsed value is returned
    // for callers that keep it.
    return IsoDateTime::parse(requireString(object, key));
}

int extraMicroseconds(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    return value.is_string() ? IsoDateTime::extraMicroseconds(json::toQString(value.get<std::string>())) : 0;
}

} // namespace RecordReader
