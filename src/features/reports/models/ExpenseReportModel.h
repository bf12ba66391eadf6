#pragma once

#include "core/utils/Json.h"
#include "features/reports/models/ExpenseCategoryData.h"
#include "features/reports/models/ExpenseDateData.h"

#include <QList>
#include <QString>

namespace reports {

// The expenses of a range, by category and by day.
struct ExpenseReportModel
{
    double totalAmount = 0.0;
    qint64 count = 0;
    QList<ExpenseCategoryData> byCategory;
    QList<ExpenseDateData> byDate;
    static ExpenseReportModel fromJson(const Json &json);
};

} // namespace reports
