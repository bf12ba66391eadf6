/*
 * Gives CashflowTimelineFilters a string cache key and a Qt hash, both built from the two dates
 * and the optional type.
 */
#include "features/reports/models/CashflowTimelineFilters.h"

#include "core/utils/Json.h"

#include <QHash>

std::string CashflowTimelineFilters::cacheKey() const
{
    // An absent type dumps as null and an empty type as "", so the two keys differ.
    return Json::array({json::toStd(startDate), json::toStd(endDate), type ? Json(json::toStd(*type)) : Json()}).dump();
}

size_t qHash(const CashflowTimelineFilters &filters, size_t seed)
{
    // The fields are combined by XOR with the seed; an absent type adds 0.
    return seed ^ qHash(filters.startDate) ^ qHash(filters.endDate) ^ (filters.type ? qHash(*filters.type) : size_t(0));
}
