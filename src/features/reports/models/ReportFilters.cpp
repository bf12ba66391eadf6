/*
 * Gives ReportFilters its relative test, its cache-key text and a Qt hash, all built over the same
 * three optional fields.
 */
#include "features/reports/models/ReportFilters.h"

#include "core/utils/Clock.h"
#include "core/utils/Json.h"

#include <QHash>

namespace {

bool isFilled(const std::optional<QString> &field)
{
    // Absent and empty both count as unfilled, so an empty period word is never relative.
    return field && !field->isEmpty();
}

Json fieldJson(const std::optional<QString> &field)
{
    return field ? Json(json::toStd(*field)) : Json();
}

} // namespace

bool ReportFilters::isRelative() const
{
    return isFilled(period) && !isFilled(startDate) && !isFilled(endDate);
}

std::string ReportFilters::cacheKey() const
{
    Json key = Json::array({fieldJson(startDate), fieldJson(endDate), fieldJson(period)});
    // Appends today's ISO date from Clock, so the same relative key dumps to a different text on
    // each local day.
    if (isRelative())
        key.push_back(json::toStd(Clock::now().date().toString(Qt::ISODate)));
    return key.dump();
}

size_t qHash(const ReportFilters &filters, size_t seed)
{
    const auto field = [](const std::optional<QString> &value) {
        return value ? ::qHash(*value, 1) : size_t(0);
    };
    return qHashMulti(seed, field(filters.startDate), field(filters.endDate), field(filters.period));
}
