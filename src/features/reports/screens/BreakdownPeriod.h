#pragma once

#include "features/reports/models/ReportFilters.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <utility>

// The range behind a breakdown screen, as its route gives it: a period word
// ("today" by default) and optional dates ("yyyy-MM-dd").
class BreakdownPeriod
{
public:
    BreakdownPeriod(QString period, std::optional<QString> startDate, std::optional<QString> endDate);

    const QString &period() const { return m_period; }
    const std::optional<QString> &startDate() const { return m_startDate; }
    const std::optional<QString> &endDate() const { return m_endDate; }

    // Both dates given: the two dates as parsed (invalid when they do not
    // parse). Otherwise the period's days up to today (Clock; weeks start on
    // Monday); another word, "custom" included, is today alone.
    std::pair<QDate, QDate> _getDateRange() const;
    // Both dates given: exactly those texts and no period. Otherwise the
    // range's days with the period.
    ReportFilters _buildFilters() const;
    // "Today", "This Week", "This Month" or the word itself; with both dates
    // "Mar 1 - Mar 15, 2026" (the texts joined by " - " when they do not parse).
    QString _getPeriodLabel() const;

    // The time a sale was made: its creation time, else its sale time, read as
    // ISO 8601 and kept as written (a zoned time in UTC); nullopt when it does
    // not parse.
    static std::optional<QDateTime> saleTime(const std::optional<QString> &createdAt, const QString &saleDate);

private:
    bool _hasDates() const { return m_startDate && m_endDate; }

    QString m_period;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
};
