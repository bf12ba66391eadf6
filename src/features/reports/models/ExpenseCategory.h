#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// One line of the profit and loss statement's expenses (not the expense book's category).
struct ExpenseCategory
{
    QString category = QStringLiteral("Uncategorized");
    double total = 0.0;
    static ExpenseCategory fromJson(const Json &json);
};

} // namespace reports
