/*
 * Lenient and strict readers of JSON sale fields. The strict ones throw FormatException naming the
 * key and the expected type. The lenient _parseInt turns any unreadable value into 0, and integers
 * outside the 64-bit range are held at its ends rather than wrapping.
 */
#include "features/sale/models/SaleFields.h"

#include "core/utils/DecimalConverter.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

#include <cmath>
#include <limits>

namespace SaleFields {

namespace {

[[noreturn]] void fail(const char *key, const char *expected)
{
    throw FormatException(QStringLiteral("Expected %1 for \"%2\"").arg(QLatin1String(expected), QLatin1String(key)));
}

// A whole real as a 64-bit integer, held at the ends of the range.
qint64 clampedInteger(double whole)
{
    // Reals from 2^63 up give the largest qint64 and those below −2^63 the smallest; −2^63 itself
    // converts exactly.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (whole >= limit)
        return std::numeric_limits<qint64>::max();
    if (whole < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(whole);
}

qint64 integerOf(const Json &value)
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        // An unsigned value above the signed maximum, such as 2^64 − 1, reads as the maximum.
        return number > std::uint64_t(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                                           : qint64(number);
    }
    return value.get<qint64>();
}

} // namespace

double _parseDouble(const Json &value)
{
    return DecimalConverter::fromJson(value);
}

qint64 _parseInt(const Json &value)
{
    if (value.is_number_integer())
        return integerOf(value);
    // Example: 2.4 reads 2, −2.5 reads −3, and 1e20 is held at the maximum.
    if (value.is_number_float())
        return clampedInteger(std::round(value.get<double>())); // std::round takes halves away from zero
    if (value.is_string()) {
        bool ok = false;
        const qint64 number = json::toQString(value.get<std::string>()).trimmed().toLongLong(&ok, 10);
        // Text like " 42 " reads 42; "4.2", "abc" or text out of range read 0, as do booleans,
        // arrays and objects below.
        return ok ? number : 0;
    }
    return 0;
}

double requireNumber(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (!value.is_number())
        fail(key, "a number");
    return value.get<double>();
}

double numberOr(const Json &object, const char *key, double fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    if (!value.is_number())
        fail(key, "a number or null");
    return value.get<double>();
}

std::optional<qint64> optionalTruncatedInteger(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (value.is_number_integer())
        return integerOf(value);
    if (!value.is_number_float())
        fail(key, "a number or null");
    // Truncation goes toward zero: 2.9 reads 2 and −2.9 reads −2, unlike _parseInt's rounding.
    return clampedInteger(std::trunc(value.get<double>()));
}

std::optional<QDateTime> optionalDate(const Json &object, const char *key)
{
    const auto text = RecordReader::optionalString(object, key);
    if (!text)
        return std::nullopt;
    return IsoDateTime::parse(*text);
}

} // namespace SaleFields
