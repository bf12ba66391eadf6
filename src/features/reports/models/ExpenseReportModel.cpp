/*
 * Reads a range's expense report. The totals come from the nested "summary", and an absent one
 * leaves both at 0. The by-category and by-day lists are read element by element through their own
 * fromJson.
 */
#include "features/reports/models/ExpenseReportModel.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

ExpenseReportModel ExpenseReportModel::fromJson(const Json &json)
{
    using namespace ReportFields;
    ExpenseReportModel report;
    const Json &summary = objectOrEmpty(json, "summary");
    report.totalAmount = strictDecimal(summary, "total_amount");
    report.count = ReportFields::count(summary, "count");
    report.byCategory = listOf<ExpenseCategoryData>(json, "by_category");
    report.byDate = listOf<ExpenseDateData>(json, "by_date");
    return report;
}

} // namespace reports
