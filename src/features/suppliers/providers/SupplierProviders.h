#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/suppliers/providers/SupplierListNotifier.h"
#include "features/suppliers/services/SupplierService.h"

// The one SupplierService, over the client of apiClientProvider.
extern const Provider<SupplierService> supplierServiceProvider;
// The shop's shared supplier list.
extern const Provider<SupplierListNotifier> supplierListProvider;
// The suppliers with a balance, fetched on first read and kept until
// sign-out; nothing fetches them again.
extern const Provider<AsyncNotifier<QList<SupplierModel>>> suppliersWithBalanceProvider;
