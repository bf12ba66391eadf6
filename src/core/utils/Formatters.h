#pragma once

#include <QDateTime>
#include <QString>

// Money and time as every screen shows them, always in English (United
// States) whatever the machine's locale.
namespace Formatters {

// "UGX 1,234,567": whole shillings, halves away from zero, "-" before "UGX ".
QString currency(double amount);
// "Mar 05, 2026", in local time.
QString date(const QDateTime &dateTime);
// "Mar 05, 2026 02:07 PM", in local time.
QString dateTime(const QDateTime &dateTime);
// "hELLO" gives "Hello".
QString capitalize(const QString &text);

} // namespace Formatters
