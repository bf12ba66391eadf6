#pragma once

#include "features/expenses/models/Expense.h"
#include "features/expenses/services/ExpenseService.h"

#include <QList>
#include <QString>

#include <optional>

// The expense list: the rows of the last successful load, in reply order.
struct ExpenseListState
{
    QList<expenses::Expense> expenses;
    bool isLoading = false;
    std::optional<QString> error;          // the last failed load's message
    std::optional<ExpenseFilters> filters; // of the last load started; none before the first

    // The rows carry over; an error not given is cleared; the filters carry
    // over unless new ones are given.
    ExpenseListState copyWith(bool isLoading, std::optional<QString> error = std::nullopt,
                              std::optional<ExpenseFilters> filters = std::nullopt) const;
};
