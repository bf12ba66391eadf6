#pragma once

#include <QString>

#include <optional>
#include <string>

// The key of the cashflow timeline: two dates ("yyyy-MM-dd") and an optional
// kind of movement ("inflow", "outflow"; absent for all).
struct CashflowTimelineFilters
{
    QString startDate;
    QString endDate;
    std::optional<QString> type;

    bool operator==(const CashflowTimelineFilters &) const = default;
    // The fields as the container keys them, an absent type apart from an empty one.
    std::string cacheKey() const;
};

size_t qHash(const CashflowTimelineFilters &filters, size_t seed = 0);
