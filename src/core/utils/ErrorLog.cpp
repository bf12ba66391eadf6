/*
 * Renders an ErrorLog as labelled lines, printing null or invalid values as "null".
 */
#include "core/utils/ErrorLog.h"

#include <QStringList>

namespace {

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    // A value with no string form gives an empty text here, not "null".
    return value.toString();
}

QString mapText(const QVariantMap &map)
{
    QStringList members;
    // QVariantMap iterates in key order, so members print sorted by key, e.g. {a: 1, b: null}.
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        members << it.key() + QStringLiteral(": ") + valueText(it.value());
    return QLatin1Char('{') + members.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

QString ErrorLog::toString() const
{
    QString text = QStringLiteral("ErrorLog at %1\n").arg(timestamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    text += QStringLiteral("Context: %1\n").arg(context);
    text += QStringLiteral("Error: %1\n").arg(valueText(error));
    if (stackTrace)
        text += QStringLiteral("StackTrace: %1\n").arg(*stackTrace);
    // An empty map is left out, just like an absent one.
    if (additionalData && !additionalData->isEmpty())
        text += QStringLiteral("Additional Data: %1\n").arg(mapText(*additionalData));
    return text;
}
