#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// ISO 8601 date-times as the backend sends them: a date (hyphens optional),
// optionally followed by "T" or a blank and a time of hours with optional
// minutes, seconds, fraction and zone ("Z" or an offset). Text with a zone
// gives a UTC time, text without one a local time. Precision is milliseconds.
namespace IsoDateTime {
// nullopt when the text is not such a date-time or names no real day or time.
std::optional<QDateTime> tryParse(const QString &text);
// As tryParse; malformed text throws FormatException.
QDateTime parse(const QString &text);
// "yyyy-MM-ddTHH:mm:ss.zzz", with a trailing "Z" for a time not in local time
// (non-local times are written in UTC).
QString format(const QDateTime &time);
} // namespace IsoDateTime
