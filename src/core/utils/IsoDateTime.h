#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// ISO 8601 date-times as the backend sends them: a date (hyphens optional),
// optionally followed by "T" or a blank and a time of hours with optional
// minutes, seconds, fraction and zone ("Z" or an offset). Text with a zone
// gives a UTC time, text without one a local time. QDateTime holds
// milliseconds; the microseconds beyond them travel beside it (0 to 999).
namespace IsoDateTime {
// nullopt when the text is not such a date-time or names no real day or time.
std::optional<QDateTime> tryParse(const QString &text);
// As tryParse; malformed text throws FormatException.
QDateTime parse(const QString &text);
// The microseconds beyond the milliseconds of a text's seconds fraction (its
// fourth to sixth digits), 0 to 999; 0 for text that is not a date-time.
int extraMicroseconds(const QString &text);
// "yyyy-MM-ddTHH:mm:ss.zzz", with a trailing "Z" for a time not in local time
// (non-local times are written in UTC); the extra microseconds follow the
// milliseconds when they are not zero ("...:05.123456Z").
QString format(const QDateTime &time, int extraMicroseconds = 0);
} // namespace IsoDateTime
