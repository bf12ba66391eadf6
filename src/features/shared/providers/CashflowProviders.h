#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/shared/models/CashflowCategoryModel.h"
#include "features/shared/providers/CashflowCategoryNotifier.h"
#include "features/shared/providers/CashflowNotifier.h"
#include "features/shared/services/CashflowService.h"

// The one CashflowService, over the client of apiClientProvider.
extern const Provider<CashflowService> cashflowServiceProvider;
// The cash-book entries; the screens' "Retry" recreates the holder. They
// live until sign-out, like every holder below.
extern const Provider<CashflowNotifier> cashflowNotifierProvider;
// All cash-book categories.
extern const Provider<CashflowCategoryNotifier> cashflowCategoryNotifierProvider;
// The categories of type "income" and of type "expense", fetched on first
// use and again after every change of a category.
extern const Provider<AsyncNotifier<QList<CashflowCategoryModel>>> incomeCategoriesProvider;
extern const Provider<AsyncNotifier<QList<CashflowCategoryModel>>> cashflowExpenseCategoriesProvider;
