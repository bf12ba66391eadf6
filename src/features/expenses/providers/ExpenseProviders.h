#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/expenses/models/Expense.h"
#include "features/expenses/providers/ExpenseCategoriesNotifier.h"
#include "features/expenses/providers/ExpenseListNotifier.h"
#include "features/expenses/services/ExpenseService.h"

// The one ExpenseService, over the client of apiClientProvider.
extern const Provider<ExpenseService> expenseServiceProvider;
// The shared expense list and its filters; they live until sign-out.
extern const Provider<ExpenseListNotifier> expenseListProvider;
// The expense categories; they live until sign-out.
extern const Provider<ExpenseCategoriesNotifier> expenseCategoriesProvider;
// One expense by id, fetched when first read. The screen that watches a
// member drops it (ProviderContainer::drop) when it closes, so opening the
// expense again fetches it again.
extern const ProviderFamily<AsyncNotifier<expenses::Expense>, QString> expenseProvider;
