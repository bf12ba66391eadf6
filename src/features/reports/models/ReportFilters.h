#pragma once

#include <QString>

#include <optional>
#include <string>

// The key of the period reports: optional dates ("yyyy-MM-dd") and an optional
// period ("today", "this_week", "this_month", "custom"). No fields asks for
// the backend's default range.
struct ReportFilters
{
    std::optional<QString> startDate;
    std::optional<QString> endDate;
    std::optional<QString> period;

    bool operator==(const ReportFilters &) const = default;

    // True for a key of a period word and no dates: its figures belong to the
    // local day they were fetched on.
    bool isRelative() const;
    // The text the provider container keys a value by: the three fields, an
    // absent one kept apart from an empty one, and for a relative key the
    // current local day, so "today" watched on a later day is fetched anew.
    std::string cacheKey() const;
};

size_t qHash(const ReportFilters &filters, size_t seed = 0);
