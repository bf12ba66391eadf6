/*
 * Lenient member readers for transfer records: each turns a JSON member into text, a whole number
 * or a date, with a missing or null member read as absent.
 */
#include "features/stock_transfers/models/TransferFields.h"

#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"

namespace TransferFields {

std::optional<QString> optText(const Json &object, const char *key)
{
    if (json::isNullOrMissing(object, key))
        return std::nullopt;
    return json::textForm(json::member(object, key));
}

QString text(const Json &object, const char *key)
{
    return optText(object, key).value_or(QString());
}

qint64 wholeNumber(const Json &object, const char *key)
{
    const std::optional<QString> form = optText(object, key);
    if (!form)
        return 0;
    bool ok = false;
    // Surrounding spaces are trimmed first, so " 12 " reads 12; a decimal or an overflowing value
    // fails the parse and gives 0.
    const qint64 number = form->trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QDateTime dateTime(const Json &value)
{
    if (!value.is_string())
        throw FormatException(QStringLiteral("Expected a date text, got ") + json::textForm(value));
    return IsoDateTime::parse(json::toQString(value.get<std::string>()));
}

} // namespace TransferFields
