#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/ExpenseCategory.h"

#include <QList>
#include <QString>

namespace reports {

// The profit and loss statement of a range.
struct FinancialReportModel
{
    double revenue = 0.0;
    double cogs = 0.0;
    double grossProfit = 0.0;
    double grossMargin = 0.0; // percent
    double totalExpenses = 0.0;
    double netIncome = 0.0;
    double netMargin = 0.0; // percent
    QList<ExpenseCategory> expensesByCategory;
    static FinancialReportModel fromJson(const Json &json);
};

} // namespace reports
