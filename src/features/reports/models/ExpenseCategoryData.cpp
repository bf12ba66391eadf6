/*
 * Reads one category's expenses. An absent category stays "Uncategorized", an unreadable total
 * gives 0, and a count that is not a whole number rejects.
 */
#include "features/reports/models/ExpenseCategoryData.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ExpenseCategoryData ExpenseCategoryData::fromJson(const Json &json)
{
    using namespace ReportFields;
    ExpenseCategoryData line;
    line.category = textOr(json, "category", line.category);
    line.total = lenientNumber(json, "total");
    line.count = ReportFields::count(json, "count");
    return line;
}

} // namespace reports
