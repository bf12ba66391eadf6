/*
 * Builds an ExpenseCategory from a backend JSON object through the RecordReader helpers, which
 * throw FormatException on a missing required member or a wrong type.
 */
#include "features/expenses/models/ExpenseCategory.h"

#include "features/shared/models/RecordReader.h"

namespace expenses {

ExpenseCategory ExpenseCategory::fromJson(const Json &json)
{
    using namespace RecordReader;
    requireObject(json);
    ExpenseCategory category;
    category.id = requireString(json, "id");
    category.name = requireString(json, "name");
    category.description = optionalString(json, "description");
    // Defaults to true, unlike Expense's is_paid, which defaults to false.
    category.isActive = boolOr(json, "is_active", true);
    category.createdAt = requireDate(json, "created_at");
    category.updatedAt = requireDate(json, "updated_at");
    category.createdById = optionalString(json, "created_by_id");
    return category;
}

} // namespace expenses
