/*
 * Wraps nlohmann ordered_json for the rest of the code. It converts text between UTF-8 std::string
 * and QString, and it parses bytes through a depth-limited SAX handler that reports why a parse
 * failed. It also reads object members without throwing. parseChecked is the single parse path,
 * and parse only drops its error. optString, stringOr and isNullOrMissing all read through member,
 * which returns one shared null for a missing key or a non-object, so lookups can be chained on
 * any value.
 */
#include "core/utils/Json.h"

#include <QStringList>

namespace json {

namespace {

// Builds the value as the library's own parser does, but stops at the first
// array or object deeper than maxDepth. The parser keeps a stack of its own
// and never recurses; copying or dumping the value it builds would.
class DepthLimitedSax : public nlohmann::detail::json_sax_dom_parser<Json>
{
public:
    // The false turns off the base parser's exceptions, so a syntax error makes sax_parse return
    // false rather than throw.
    explicit DepthLimitedSax(Json &root) : json_sax_dom_parser(root, false) {}

    // enter runs first, so an object beyond maxDepth is refused before the base parser builds
    // anything for it. Returning false ends sax_parse.
    bool start_object(std::size_t size) { return enter() && json_sax_dom_parser::start_object(size); }
    bool end_object()
    {
        // A refused start never reaches a matching end, because parsing stops there, so the
        // counter stays in step with the open containers.
        --m_depth;
        return json_sax_dom_parser::end_object();
    }
    bool start_array(std::size_t size) { return enter() && json_sax_dom_parser::start_array(size); }
    bool end_array()
    {
        --m_depth;
        return json_sax_dom_parser::end_array();
    }

    bool tooDeep() const { return m_tooDeep; }

private:
    bool enter()
    {
        // The depth counts the container being opened. The outermost array or object is depth 1,
        // so with maxDepth 256 the 257th nested level sets the flag.
        m_tooDeep = ++m_depth > maxDepth;
        return !m_tooDeep;
    }

    int m_depth = 0;
    bool m_tooDeep = false;
};

} // namespace

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

std::variant<Json, ParseError> parseChecked(const QByteArray &bytes)
{
    Json value;
    DepthLimitedSax sax(value);
    if (Json::sax_parse(bytes.constData(), bytes.constData() + bytes.size(), &sax))
        return value;
    // A failure without the depth flag means the bytes were malformed, which includes empty input.
    return sax.tooDeep() ? ParseError::TooDeep : ParseError::NotJson;
}

std::optional<Json> parse(const QByteArray &bytes)
{
    auto parsed = parseChecked(bytes);
    if (auto *value = std::get_if<Json>(&parsed))
        return std::move(*value);
    return std::nullopt;
}

QByteArray dump(const Json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

const Json &member(const Json &object, const char *key)
{
    // A function-local static, so the returned reference outlives the call and every miss yields
    // the same null.
    static const Json null;
    if (!object.is_object())
        return null;
    const auto it = object.find(key);
    return it == object.end() ? null : *it;
}

std::optional<QString> optString(const Json &object, const char *key)
{
    const Json &value = member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return toQString(value.get<std::string>());
}

QString stringOr(const Json &object, const char *key, const QString &fallback)
{
    return optString(object, key).value_or(fallback);
}

bool has(const Json &object, const char *key)
{
    return object.is_object() && object.contains(key);
}

bool isNullOrMissing(const Json &object, const char *key)
{
    return member(object, key).is_null();
}

QString displayText(const Json &value)
{
    if (value.is_string())
        return toQString(value.get<std::string>());
    return toQString(value.dump());
}

QString textForm(const Json &value)
{
    // get_ref reads the stored string in place instead of extracting a copy first.
    if (value.is_string())
        return toQString(value.get_ref<const std::string &>());
    if (value.is_array()) {
        QStringList parts;
        for (const Json &element : value)
            parts << textForm(element);
        return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    if (value.is_object()) {
        QStringList parts;
        // items() follows the stored member order, which ordered_json keeps as the members
        // arrived. For example, {"a":[1,"x"]} renders as {a: [1, x]}.
        for (const auto &[key, member] : value.items())
            parts << toQString(key) + QStringLiteral(": ") + textForm(member);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return toQString(value.dump());
}

} // namespace json
