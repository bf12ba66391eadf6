#pragma once

#include "core/state/ProviderContainer.h"
#include "features/purchases/providers/PurchaseListNotifier.h"
#include "features/purchases/services/PurchaseService.h"

// The one PurchaseService, over the client of apiClientProvider.
extern const Provider<PurchaseService> purchaseServiceProvider;
// The shared paged purchase list; it and its filters live until sign-out.
extern const Provider<PurchaseListNotifier> purchaseListProvider;
