/*
 * Produces a changed copy of the list state that keeps the rows; ExpenseListNotifier uses it to
 * start and to fail loads.
 */
#include "features/expenses/providers/ExpenseListState.h"

ExpenseListState ExpenseListState::copyWith(bool loading, std::optional<QString> newError,
                                            std::optional<ExpenseFilters> newFilters) const
{
    ExpenseListState copy = *this;
    copy.isLoading = loading;
    copy.error = std::move(newError);
    if (newFilters)
        copy.filters = std::move(newFilters);
    return copy;
}
