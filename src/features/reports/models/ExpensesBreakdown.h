#pragma once

#include "core/utils/Json.h"

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// The expenses of a range as the breakdown screen adds them up: the rows it
// lists (copies of the reply's), their total and the total per category.
struct ExpensesBreakdown
{
    std::vector<Json> rows;
    double totalAmount = 0.0;
    QList<QPair<QString, double>> categoryTotals; // in order of first appearance

    // The rows of a reply: "results" of an object (which must be a list),
    // else a bare list, else none. A row that is not an object, or a kept
    // row whose category is not text, throws FormatException. With a
    // category that is not empty, only rows of exactly that category count.
    static ExpensesBreakdown fromReply(const Json &body, const std::optional<QString> &category);

    // An amount as a number or numeric text; anything else 0.
    static double amountOf(const Json &row);
    // "category_name", or "Uncategorized" when absent or null.
    static Json categoryOf(const Json &row);
    // The category's share of the total in percent; 0 when the total is not above 0.
    double shareOf(double amount) const;
};
