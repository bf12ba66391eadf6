/*
 * Parses ISO-8601-style date-times into QDateTime and formats them back. Scanner tries each
 * possible year length, filling Fields; tryParse then checks the calendar values. With no zone it
 * builds a local time; with a zone it builds UTC shifted by the offset. parse throws
 * FormatException on failure. QDateTime keeps only milliseconds, so extraMicroseconds scans the
 * text again for fraction digits four to six, and format can append them.
 */
#include "core/utils/IsoDateTime.h"

#include "core/utils/Exceptions.h"

#include <algorithm>

namespace IsoDateTime {

namespace {

// The parts of a date-time text. Absent parts read as 0; the fraction holds
// the seconds fraction's digits (empty when there is none).
struct Fields
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    QStringView fraction;
    bool hasZone = false;
    // "+03:00" gives 10800; "-05:30" gives -19800.
    int offsetSeconds = 0; // east of UTC
    // False when the hours exceed 23 or the minutes exceed 59; tryParse then rejects the text.
    bool offsetInRange = true;
};

// Reads the text left to right, ASCII digits only. Only the year's length
// is ambiguous ("202503-01"): the longest year after which the rest reads
// is taken.
class Scanner
{
public:
    explicit Scanner(QStringView text) : m_text(text) {}

    std::optional<Fields> scan()
    {
        // A sign before the year is skipped when counting digits but kept by the toInt below, so
        // "-0044-03-15" gives year -44.
        const qsizetype yearStart = (at(0) == u'+' || at(0) == u'-') ? 1 : 0;
        qsizetype digits = 0;
        while (isDigit(yearStart + digits))
            ++digits;
        // Tries 6, then 5, then 4 year digits. "202503-01" fails at lengths 6 and 5 and reads at
        // length 4 as 2025-03-01. With fewer than 4 digits there is no candidate, and the result
        // is nullopt.
        for (qsizetype length = std::min<qsizetype>(digits, 6); length >= 4; --length) {
            m_pos = yearStart + length;
            Fields fields;
            if (!readRest(fields))
                continue;
            fields.year = m_text.first(yearStart + length).toInt();
            return fields;
        }
        return std::nullopt;
    }

private:
    // Past the end, at() gives a null QChar, which matches no digit or separator, so lookahead
    // needs no bounds checks.
    QChar at(qsizetype index) const { return index < m_text.size() ? m_text[index] : QChar(); }
    bool isDigit(qsizetype index) const
    {
        const QChar c = at(index);
        return c >= u'0' && c <= u'9';
    }
    bool atEnd() const { return m_pos == m_text.size(); }

    bool skip(char16_t c)
    {
        if (at(m_pos) != c)
            return false;
        ++m_pos;
        return true;
    }

    bool twoDigits(int &value)
    {
        if (!isDigit(m_pos) || !isDigit(m_pos + 1))
            return false;
        value = at(m_pos).digitValue() * 10 + at(m_pos + 1).digitValue();
        m_pos += 2;
        return true;
    }

    // Two digits after an optional separator; nothing consumed when absent.
    bool optionalPair(char16_t separator, int &value)
    {
        const qsizetype start = m_pos;
        skip(separator);
        if (twoDigits(value))
            return true;
        // Restores the position to before the separator, so in "10:x" the ':' is left for
        // readZone, which then fails.
        m_pos = start;
        return false;
    }

    bool readRest(Fields &fields)
    {
        // Separators between date parts are optional, so "20250301" reads at year length 4 as
        // 2025-03-01.
        skip(u'-');
        if (!twoDigits(fields.month))
            return false;
        skip(u'-');
        if (!twoDigits(fields.day))
            return false;
        if (atEnd())
            return true;
        // A time needs 'T' or a blank, then at least the hour: "2025-03-01T10" reads as 10:00.
        if (!(skip(u'T') || skip(u' ')) || !twoDigits(fields.hour))
            return false;
        // A fraction is read only after both minutes and seconds. In "10:30.5" the ".5" stays
        // unread and readZone fails.
        if (optionalPair(u':', fields.minute) && optionalPair(u':', fields.second))
            readFraction(fields);
        return readZone(fields) && atEnd();
    }

    void readFraction(Fields &fields)
    {
        // At least one digit must follow '.' or ','; "10:30:00." is left with the '.' unread and
        // fails in readZone.
        if ((at(m_pos) != u'.' && at(m_pos) != u',') || !isDigit(m_pos + 1))
            return;
        const qsizetype start = ++m_pos;
        while (isDigit(m_pos))
            ++m_pos;
        fields.fraction = m_text.sliced(start, m_pos - start);
    }

    bool readZone(Fields &fields)
    {
        if (atEnd())
            return true;
        // One blank before the zone is allowed, and the minutes' ':' is optional, so " +0300" and
        // "+03:00" both read.
        skip(u' ');
        if (skip(u'Z') || skip(u'z')) {
            fields.hasZone = true;
            return true;
        }
        const QChar sign = at(m_pos);
        if (sign != u'+' && sign != u'-')
            return false;
        ++m_pos;
        int hours = 0;
        int minutes = 0;
        if (!twoDigits(hours))
            return false;
        optionalPair(u':', minutes);
        fields.hasZone = true;
        fields.offsetInRange = hours <= 23 && minutes <= 59;
        fields.offsetSeconds = (sign == u'-' ? -1 : 1) * (hours * 60 + minutes) * 60;
        return true;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
};

// Up to three digits of a seconds fraction from the given one on, padded
// with zeros to three.
int threeDigits(QStringView fraction, qsizetype from)
{
    int value = 0;
    for (qsizetype i = from; i < from + 3; ++i)
        value = value * 10 + (i < fraction.size() ? fraction[i].digitValue() : 0);
    return value;
}

} // namespace

std::optional<QDateTime> tryParse(const QString &text)
{
    const auto fields = Scanner(text).scan();
    if (!fields || !fields->offsetInRange)
        return std::nullopt;

    // QDate and QTime are invalid for values such as month 13 or hour 24, which gives nullopt.
    const QDate date(fields->year, fields->month, fields->day);
    const QTime time(fields->hour, fields->minute, fields->second, threeDigits(fields->fraction, 0));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (!fields->hasZone) {
        // A local time can be invalid, e.g. one skipped by a daylight-saving change.
        const QDateTime local(date, time, Qt::LocalTime);
        return local.isValid() ? std::optional<QDateTime>(local) : std::nullopt;
    }
    // The result is in UTC: 12:00 at "+03:00" becomes 09:00 UTC through addSecs(-10800).
    return QDateTime(date, time, Qt::UTC).addSecs(-fields->offsetSeconds);
}

QDateTime parse(const QString &text)
{
    if (auto time = tryParse(text))
        return *time;
    throw FormatException(QStringLiteral("Invalid date format: ") + text);
}

int extraMicroseconds(const QString &text)
{
    const auto fields = Scanner(text).scan();
    // Text that does not scan gives 0 instead of throwing.
    return fields ? threeDigits(fields->fraction, 3) : 0;
}

QString format(const QDateTime &time, int extraMicroseconds)
{
    static const QString layout = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");
    const bool local = time.timeSpec() == Qt::LocalTime;
    // Local times are written without a zone; any other time is converted to UTC and ends in 'Z'.
    QString text = local ? time.toString(layout) : time.toUTC().toString(layout);
    // Only 1 to 999 is appended, padded to three digits: ".123" with 45 becomes ".123045". Zero or
    // a value out of range adds nothing.
    if (extraMicroseconds > 0 && extraMicroseconds < 1000)
        text += QStringLiteral("%1").arg(extraMicroseconds, 3, 10, QLatin1Char('0'));
    return local ? text : text + QLatin1Char('Z');
}

} // namespace IsoDateTime
