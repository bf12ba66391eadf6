#pragma once

#include "core/utils/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The reading rules of the report records. Each rule is one call on a member
// of a reply object; a rule that rejects throws FormatException naming the key,
// and with it the whole reply is unreadable.
namespace reports::ReportFields {

// Decimal text as the reports accept it: the usual notation, or "NaN" and
// "Infinity" with an optional sign; white space around it ignored, thousands
// separators not. nullopt for anything else.
std::optional<double> readDecimal(const QString &text);

// ISO 8601 date or date-time text (IsoDateTime), a plain "yyyy-MM-dd" read
// without the general pattern; nullopt when it does not parse.
std::optional<QDateTime> parseDate(const QString &text);

// Lenient number (also the "lenient decimal" of the financial records and the
// timeline's `_d`): a JSON number as is, anything else read as decimal text;
// absent, null or unreadable gives 0.
double lenientNumber(const Json &value);
double lenientNumber(const Json &object, const char *key);
// Strict decimal: absent or null gives the fallback, any other value must read
// as decimal text.
double strictDecimal(const Json &object, const char *key, double fallback = 0.0);
// Whole number (the "count" rule): absent or null gives 0, else a JSON integer
// in the signed 64-bit range; 2.0 and "2" reject.
qint64 count(const Json &object, const char *key);
// Any as text: absent or null gives nullopt, any other value its JSON text
// form (42 gives "42", a string its characters).
std::optional<QString> anyAsText(const Json &object, const char *key);
// Text or default (the "optional text" rule): absent or null gives the
// fallback, text its value, anything else rejects.
QString textOr(const Json &object, const char *key, const QString &fallback = {});
// Required text: must be a JSON string.
QString requiredText(const Json &object, const char *key);
// Required text parsed as an ISO 8601 date or date-time.
QDateTime requiredDate(const Json &object, const char *key);
// The text form of a value parsed as an ISO 8601 date or date-time; the
// current local time (Clock) when it is null or does not parse.
QDateTime dateOrNow(const Json &value);
QDateTime dateOrNow(const QString &text);
// A nested object: absent or null reads as an empty object, an object as
// itself; anything else rejects.
const Json &objectOrEmpty(const Json &object, const char *key);
// The first of the keys whose member is present and not null, else null.
const Json &firstPresent(const Json &object, std::initializer_list<const char *> keys);

[[noreturn]] void reject(const char *key, const char *expected);

// List of R (the "record list" rule): absent or null gives an empty list,
// else a JSON array of objects, each read by R::fromJson in array order.
template<class R>
QList<R> listOfValue(const Json &value, const char *key)
{
    QList<R> records;
    if (value.is_null())
        return records;
    if (!value.is_array())
        reject(key, "a list of objects");
    records.reserve(qsizetype(value.size()));
    for (const Json &element : value) {
        if (!element.is_object())
            reject(key, "a list of objects");
        records.append(R::fromJson(element));
    }
    return records;
}

template<class R>
QList<R> listOf(const Json &object, const char *key)
{
    return listOfValue<R>(json::member(object, key), key);
}

} // namespace reports::ReportFields
