/*
 * Formats money and dates with a fixed English (United States) locale, so the output does not
 * change with the machine's settings. currency rounds to whole shillings and groups digits with
 * its own comma loop. Dates are converted to local time before formatting. capitalize upper-cases
 * the first character and lower-cases the rest.
 */
#include "core/utils/Formatters.h"

#include <QLocale>

#include <cmath>

namespace Formatters {

namespace {

const QLocale &formattingLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString groupThousands(const QString &digits)
{
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that starts a group of three counted from the right:
        // "1234567" gives "1,234,567", and "123" gets none.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += digits.at(i);
    }
    return grouped;
}

QString formatLocal(const QDateTime &dateTime, const QString &pattern)
{
    // Times already in local time are used as they are; UTC or offset times are converted first.
    const QDateTime local = dateTime.timeSpec() == Qt::LocalTime ? dateTime : dateTime.toLocalTime();
    return formattingLocale().toString(local, pattern);
}

} // namespace

QString currency(double amount)
{
    static const QString prefix = QStringLiteral("UGX ");
    if (std::isnan(amount))
        return prefix + QStringLiteral("NaN");
    // std::round takes halves away from zero; the sign follows the rounded
    // amount so that -0.4 shows as "UGX 0".
    const double rounded = std::round(amount);
    const QString sign = rounded < 0 ? QStringLiteral("-") : QString();
    if (std::isinf(rounded))
        return sign + prefix + QChar(0x221E);
    // fabs keeps the sign out of the digits, and the sign goes before "UGX " instead: -1234.5
    // rounds to -1235 and shows as "-UGX 1,235".
    return sign + prefix + groupThousands(QString::number(std::fabs(rounded), 'f', 0));
}

QString date(const QDateTime &dateTime)
{
    return formatLocal(dateTime, QStringLiteral("MMM dd, yyyy"));
}

QString dateTime(const QDateTime &dateTime)
{
    return formatLocal(dateTime, QStringLiteral("MMM dd, yyyy hh:mm AP"));
}

QString capitalize(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1).toLower();
}

} // namespace Formatters
