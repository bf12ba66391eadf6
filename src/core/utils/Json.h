#pragma once

#include <QByteArray>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <variant>

// Every body, reader and writer uses ordered_json: it keeps the members in
// the order they arrived and tells 2 from 2.0.
using Json = nlohmann::ordered_json;

namespace json {

QString toQString(const std::string &text);
std::string toStd(const QString &text);

// The deepest nesting of arrays and objects a parse accepts. Copying, dumping
// and comparing a value recurse once per level, so a deeper text could
// overflow the stack; no real body comes near it.
inline constexpr int maxDepth = 256;

enum class ParseError { NotJson, TooDeep };

// Parses bytes as JSON nested at most maxDepth levels deep, or says why not.
std::variant<Json, ParseError> parseChecked(const QByteArray &bytes);
// Parses bytes as JSON; nullopt when they are not JSON at all or nest deeper
// than maxDepth.
std::optional<Json> parse(const QByteArray &bytes);
QByteArray dump(const Json &value);

// A member as text when it is a string, else nullopt (also when absent).
std::optional<QString> optString(const Json &object, const char *key);
// A member as text when it is a string, else the fallback.
QString stringOr(const Json &object, const char *key, const QString &fallback = {});
bool has(const Json &object, const char *key);
// True when the member is absent or null.
bool isNullOrMissing(const Json &object, const char *key);

// The member, or a null value when absent or when object is not an object.
const Json &member(const Json &object, const char *key);

// Renders any JSON value as plain text: strings without quotes, others dumped.
QString displayText(const Json &value);
// A value as a map's text form reads: strings without quotes, lists as
// "[a, b]", objects as "{key: value, key: value}", other values dumped.
QString textForm(const Json &value);

} // namespace json
