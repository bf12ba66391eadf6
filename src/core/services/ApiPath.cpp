/*
 * Percent-encodes every character outside the unreserved set, so one id maps to exactly one path
 * segment.
 */
#include "core/services/ApiPath.h"

#include "core/utils/Exceptions.h"

#include <QUrl>

namespace ApiPath {

QString segment(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        throw FormatException(QStringLiteral("\"%1\" is not a valid id").arg(id));
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace ApiPath
