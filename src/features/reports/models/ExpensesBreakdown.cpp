/*
 * Adds up a reply's expense rows for the breakdown screen. fromReply picks the row list and reads
 * each row's amount and category through amountOf and categoryOf. It skips rows outside the
 * requested category and builds the grand total, the per-category totals and the kept rows in one
 * pass. shareOf then divides by the finished total.
 */
#include "features/reports/models/ExpensesBreakdown.h"

#include "core/utils/DecimalConverter.h"
#include "core/utils/Exceptions.h"

#include <QHash>

double ExpensesBreakdown::amountOf(const Json &row)
{
    return DecimalConverter::fromJson(json::member(row, "amount"));
}

Json ExpensesBreakdown::categoryOf(const Json &row)
{
    const Json &category = json::member(row, "category_name");
    return category.is_null() ? Json("Uncategorized") : category;
}

double ExpensesBreakdown::shareOf(double amount) const
{
    return totalAmount > 0 ? amount / totalAmount * 100 : 0.0;
}

ExpensesBreakdown ExpensesBreakdown::fromReply(const Json &body, const std::optional<QString> &category)
{
    // Static, so rows can point at it past this call when the reply has no list.
    static const Json none = Json::array();
    const Json *rows = &none;
    // A "results" of null counts as absent and gives no rows rather than an error.
    if (body.is_object() && !json::member(body, "results").is_null()) {
        rows = &body["results"];
        if (!rows->is_array())
            throw FormatException(QStringLiteral("Expenses: \"results\" is not a list"));
    } else if (body.is_array()) {
        rows = &body;
    }

    const bool filtered = category && !category->isEmpty();
    ExpensesBreakdown breakdown;
    QHash<QString, qsizetype> indexOf; // a category's place in categoryTotals
    for (const Json &row : *rows) {
        if (!row.is_object())
            throw FormatException(QStringLiteral("Expenses: a row is not an object"));
        const double amount = amountOf(row);
        const Json name = categoryOf(row);
        // The filter is tested before the text check, so a row of another category is skipped even
        // when its category is not text.
        if (filtered && !(name.is_string() && json::toQString(name.get<std::string>()) == *category))
            continue;
        if (!name.is_string())
            throw FormatException(QStringLiteral("Expenses: a category is not text"));
        const QString key = json::toQString(name.get<std::string>());
        breakdown.totalAmount += amount;
        // Rows Food 10, Rent 50, Food 5 give categoryTotals [(Food, 15), (Rent, 50)] and a total
        // of 65; shareOf(15) is then about 23.1.
        const auto known = indexOf.constFind(key);
        if (known == indexOf.cend()) {
            indexOf.insert(key, breakdown.categoryTotals.size());
            breakdown.categoryTotals.append({key, amount});
        } else {
            breakdown.categoryTotals[*known].second += amount;
        }
        breakdown.rows.push_back(row);
    }
    return breakdown;
}
