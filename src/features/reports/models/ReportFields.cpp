/*
 * Implements the reading rules of the report records; every rejection goes through reject, which
 * throws FormatException naming the key. Decimal text is first tried as plain notation with
 * from_chars, then through readDecimal, which also accepts the NaN and Infinity spellings. Dates
 * take a direct path for a plain "yyyy-MM-dd" before IsoDateTime. Counts and text rules hand off
 * to RecordReader, and the date fallbacks use Clock.
 */
#include "features/reports/models/ReportFields.h"

#include "core/utils/Clock.h"
#include "core/utils/DecimalText.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

#include <QRegularExpression>

#include <charconv>
#include <limits>

namespace reports::ReportFields {

void reject(const char *key, const char *expected)
{
    throw FormatException(QStringLiteral("Expected %1 for \"%2\"").arg(QLatin1String(expected), QLatin1String(key)));
}

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Expects each of the count characters to be an ASCII digit and from + count to stay within the
// text; nothing here checks either. "0042" from 0 with count 4 gives 42.
int digits(const QString &text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i)
        value = value * 10 + (text[i].unicode() - '0');
    return value;
}

// Plain decimal notation read straight from the JSON text: digits, one sign,
// point and exponent; nullopt for anything else (the general reader decides).
std::optional<double> plainDecimal(const std::string &text)
{
    // Text over 64 characters, or starting with "+" or white space, is left to readDecimal.
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    const char first = text.front();
    if (!(first == '-' || first == '.' || (first >= '0' && first <= '9')))
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt; // "inf", "nan" and the like
    }
    return value;
}

std::optional<double> decimalOf(const Json &value)
{
    // Only JSON strings take the direct path; other values go through their JSON text form, so
    // true reads as "true" and fails.
    if (value.is_string()) {
        if (const auto plain = plainDecimal(value.get_ref<const std::string &>()))
            return plain;
    }
    return readDecimal(json::displayText(value));
}

} // namespace

std::optional<QDateTime> parseDate(const QString &text)
{
    // Both dash positions and all eight digit positions must match before the direct path is
    // taken; anything else goes to IsoDateTime.
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        bool plain = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
            plain = plain && isDigit(text[i]);
        if (plain) {
            const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
            // A plain date naming an impossible day, such as month 13, gives nullopt rather than a
            // second try with IsoDateTime.
            if (!date.isValid())
                return std::nullopt;
            return QDateTime(date, QTime(0, 0), Qt::LocalTime);
        }
    }
    return IsoDateTime::tryParse(text);
}

std::optional<double> readDecimal(const QString &text)
{
    if (const auto value = readDecimalText(text))
        return value;
    // Accepts "+Infinity", " -Infinity " and "-NaN". The sign of NaN is ignored, and only these
    // exact capitalisations match.
    static const QRegularExpression special(QStringLiteral(R"(^\s*([+-]?)(NaN|Infinity)\s*$)"));
    const auto match = special.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    if (match.captured(2) == QLatin1String("NaN"))
        return std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    return match.captured(1) == QLatin1String("-") ? -infinity : infinity;
}

double lenientNumber(const Json &value)
{
    if (value.is_number())
        return value.get<double>();
    // Null gives 0 here, so decimalOf sees only text, booleans, arrays and objects; whatever it
    // cannot read also gives 0.
    if (value.is_null())
        return 0.0;
    return decimalOf(value).value_or(0.0);
}

double lenientNumber(const Json &object, const char *key)
{
    return lenientNumber(json::member(object, key));
}

double strictDecimal(const Json &object, const char *key, double fallback)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return fallback;
    // A JSON number is taken as is; only other kinds must read as decimal text, so true or a list
    // rejects.
    if (value.is_number())
        return value.get<double>();
    const auto number = decimalOf(value);
    if (!number)
        reject(key, "a decimal number");
    return *number;
}

qint64 count(const Json &object, const char *key)
{
    return RecordReader::integerOr(object, key, 0);
}

std::optional<QString> anyAsText(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    return json::displayText(value);
}

QString textOr(const Json &object, const char *key, const QString &fallback)
{
    return RecordReader::optionalString(object, key).value_or(fallback);
}

QString requiredText(const Json &object, const char *key)
{
    return RecordReader::requireString(object, key);
}

QDateTime requiredDate(const Json &object, const char *key)
{
    const auto date = parseDate(requiredText(object, key));
    if (!date)
        reject(key, "an ISO 8601 date");
    return *date;
}

QDateTime dateOrNow(const Json &value)
{
    // A number is read through its text, so 20 does not parse as a date and gives the current
    // time.
    return value.is_null() ? Clock::now() : dateOrNow(json::displayText(value));
}

QDateTime dateOrNow(const QString &text)
{
    if (const auto date = parseDate(text))
        return *date;
    return Clock::now();
}

const Json &objectOrEmpty(const Json &object, const char *key)
{
    // Returned by reference, so the result lives as long as either the argument or this static.
    static const Json empty = Json::object();
    const Json &value = json::member(object, key);
    if (value.is_null())
        return empty;
    if (!value.is_object())
        reject(key, "an object");
    return value;
}

const Json &firstPresent(const Json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const Json &value = json::member(object, key);
        if (!value.is_null())
            return value;
    }
    // A static null, so the returned reference stays valid after the call.
    static const Json none;
    return none;
}

} // namespace reports::ReportFields
