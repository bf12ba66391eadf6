#pragma once

#include "core/utils/Json.h"

#include <QString>

#include <optional>

// One category of the cash book: "income" for money in, "expense" for money out.
struct CashflowCategoryModel
{
    QString id;
    QString name;
    QString type;
    std::optional<QString> description;
    bool isActive = true;

    static CashflowCategoryModel fromJson(const Json &json);
    Json toJson() const;

    // Exact codes: "Income" is neither income nor expense.
    bool isIncome() const { return type == QLatin1String("income"); }
    bool isExpense() const { return type == QLatin1String("expense"); }
    // "Income" for exactly "income", else "Expense".
    QString typeDisplay() const;

    bool operator==(const CashflowCategoryModel &) const = default;
};
