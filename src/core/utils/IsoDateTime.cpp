#include "core/utils/IsoDateTime.h"

#include "core/utils/Exceptions.h"

#include <QRegularExpression>

namespace IsoDateTime {

namespace {

const QRegularExpression &pattern()
{
    static const QRegularExpression iso(QStringLiteral(
        "^([+-]?\\d{4,6})-?(\\d\\d)-?(\\d\\d)"
        "(?:[ T](\\d\\d)(?::?(\\d\\d)(?::?(\\d\\d)(?:[.,](\\d+))?)?)?"
        "( ?[zZ]| ?([-+])(\\d\\d)(?::?(\\d\\d))?)?)?$"));
    return iso;
}

int number(const QRegularExpressionMatch &match, int group)
{
    return match.capturedView(group).toInt(); // an absent group reads as 0
}

// The first three digits of a seconds fraction as milliseconds.
int milliseconds(const QString &fraction)
{
    return fraction.left(3).leftJustified(3, QLatin1Char('0')).toInt();
}

} // namespace

std::optional<QDateTime> tryParse(const QString &text)
{
    const auto match = pattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(number(match, 1), number(match, 2), number(match, 3));
    const QTime time(number(match, 4), number(match, 5), number(match, 6), milliseconds(match.captured(7)));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (match.captured(8).isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }

    QDateTime utc(date, time, Qt::UTC);
    if (!match.captured(9).isEmpty()) {
        const int hours = number(match, 10);
        const int minutes = number(match, 11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int offset = (hours * 60 + minutes) * 60;
        utc = utc.addSecs(match.captured(9) == QLatin1String("-") ? offset : -offset);
    }
    return utc;
}

QDateTime parse(const QString &text)
{
    if (auto time = tryParse(text))
        return *time;
    throw FormatException(QStringLiteral("Invalid date format: ") + text);
}

int extraMicroseconds(const QString &text)
{
    const auto match = pattern().match(text);
    if (!match.hasMatch())
        return 0;
    return match.captured(7).mid(3, 3).leftJustified(3, QLatin1Char('0')).toInt();
}

QString format(const QDateTime &time, int extraMicroseconds)
{
    static const QString layout = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
    const bool local = time.timeSpec() == Qt::LocalTime;
    QString text = local ? time.toString(layout) : time.toUTC().toString(layout);
    if (extraMicroseconds > 0 && extraMicroseconds < 1000)
        text += QStringLiteral("%1").arg(extraMicroseconds, 3, 10, QLatin1Char('0'));
    return local ? text : text + QLatin1Char('Z');
}

} // namespace IsoDateTime
