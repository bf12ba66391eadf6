#pragma once

#include <QHash>
#include <QString>

#include <string>

// The key of the daily summary: the day, "yyyy-MM-dd".
struct DailySummaryFilters
{
    QString date;

    bool operator==(const DailySummaryFilters &) const = default;
    std::string cacheKey() const { return date.toStdString(); }
};

inline size_t qHash(const DailySummaryFilters &filters, size_t seed = 0)
{
    return qHash(filters.date, seed);
}
