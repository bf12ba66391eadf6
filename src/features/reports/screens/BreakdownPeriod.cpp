/*
 * Turns a breakdown screen's route values into a day range, report filters and a heading, and
 * reads a sale's time. Each of the three range methods first checks whether both dates were given.
 */
#include "features/reports/screens/BreakdownPeriod.h"

#include "core/utils/Clock.h"
#include "core/utils/IsoDateTime.h"
#include "features/reports/screens/ReportScreenParts.h"

BreakdownPeriod::BreakdownPeriod(QString period, std::optional<QString> startDate, std::optional<QString> endDate)
    : m_period(std::move(period)), m_startDate(std::move(startDate)), m_endDate(std::move(endDate))
{
}

std::pair<QDate, QDate> BreakdownPeriod::_getDateRange() const
{
    // With only one of the two dates, the dates are set aside and the period word decides.
    if (_hasDates())
        return {QDate::fromString(*m_startDate, Qt::ISODate), QDate::fromString(*m_endDate, Qt::ISODate)};
    const QDate today = Clock::now().date();
    if (m_period == QLatin1String("this_week"))
        return {today.addDays(1 - today.dayOfWeek()), today};
    if (m_period == QLatin1String("this_month"))
        return {QDate(today.year(), today.month(), 1), today};
    return {today, today};
}

ReportFilters BreakdownPeriod::_buildFilters() const
{
    if (_hasDates())
        return {m_startDate, m_endDate, std::nullopt};
    const auto [start, end] = _getDateRange();
    // The period stays next to filled dates, so these filters are never relative and their cache
    // key carries the days themselves.
    return {report_parts::isoDay(start), report_parts::isoDay(end), m_period};
}

QString BreakdownPeriod::_getPeriodLabel() const
{
    if (_hasDates()) {
        const auto [start, end] = _getDateRange();
        if (!start.isValid() || !end.isValid())
            return *m_startDate + QStringLiteral(" - ") + *m_endDate;
        return report_parts::formatDate(start, QStringLiteral("MMM d")) + QStringLiteral(" - ")
            + report_parts::formatDate(end, QStringLiteral("MMM d, yyyy"));
    }
    if (m_period == QLatin1String("today"))
        return QStringLiteral("Today");
    if (m_period == QLatin1String("this_week"))
        return QStringLiteral("This Week");
    if (m_period == QLatin1String("this_month"))
        return QStringLiteral("This Month");
    return m_period;
}

std::optional<QDateTime> BreakdownPeriod::saleTime(const std::optional<QString> &createdAt, const QString &saleDate)
{
    // createdAt wins whenever present, even if empty; saleDate is parsed only when createdAt is
    // absent.
    return IsoDateTime::tryParse(createdAt.value_or(saleDate));
}
