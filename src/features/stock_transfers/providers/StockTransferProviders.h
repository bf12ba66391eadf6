#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/stock_transfers/models/StockTransfer.h"
#include "features/stock_transfers/providers/TransferListNotifier.h"
#include "features/stock_transfers/services/StockTransferService.h"

// The one StockTransferService, over the client of apiClientProvider.
extern const Provider<StockTransferService> stockTransferServiceProvider;
// The transfer list and its filters; loads unfiltered when first read and
// lives until sign-out.
extern const Provider<TransferListNotifier> transferListProvider;
// One transfer by id, fetched when first read and kept until invalidated or
// sign-out.
extern const ProviderFamily<AsyncNotifier<StockTransfer>, QString> transferProvider;
