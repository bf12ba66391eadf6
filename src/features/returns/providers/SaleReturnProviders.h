#pragma once

#include "core/state/ProviderContainer.h"
#include "features/returns/providers/SaleReturnNotifier.h"
#include "features/returns/services/SaleReturnService.h"

// The one SaleReturnService, over the client of apiClientProvider.
extern const Provider<SaleReturnService> saleReturnServiceProvider;
// The shop's returns; they live until sign-out or a refresh.
extern const Provider<SaleReturnNotifier> saleReturnNotifierProvider;

// Discards the returns holder and builds a new one, which loads again.
SaleReturnNotifier &refreshSaleReturns(ProviderContainer &container);
