#include "core/utils/Json.h"

#include <QStringList>

namespace json {

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string toStd(const QString &text)
{
    return text.toStdString();
}

std::optional<Json> parse(const QByteArray &bytes)
{
    Json value = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (value.is_discarded())
        return std::nullopt;
    return value;
}

QByteArray dump(const Json &value)
{
    const std::string text = value.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

const Json &member(const Json &object, const char *key)
{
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
        for (const auto &[key, member] : value.items())
            parts << toQString(key) + QStringLiteral(": ") + textForm(member);
        return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    return toQString(value.dump());
}

} // namespace json
