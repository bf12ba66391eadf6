#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// The expenses of one category.
struct ExpenseCategoryData
{
    QString category = QStringLiteral("Uncategorized");
    double total = 0.0;
    qint64 count = 0;

    // total / count, 0 without expenses.
    double average() const { return count >= 1 ? total / double(count) : 0.0; }
    static ExpenseCategoryData fromJson(const Json &json);
};

} // namespace reports
