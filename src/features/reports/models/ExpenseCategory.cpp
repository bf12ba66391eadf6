/*
 * Reads one expense line. An absent or null category keeps "Uncategorized", non-text rejects, and
 * an unreadable total gives 0.
 */
#include "features/reports/models/ExpenseCategory.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ExpenseCategory ExpenseCategory::fromJson(const Json &json)
{
    using namespace ReportFields;
    ExpenseCategory line;
    line.category = textOr(json, "category", line.category);
    line.total = lenientNumber(json, "total");
    return line;
}

} // namespace reports
