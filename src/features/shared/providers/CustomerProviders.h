#pragma once

#include "core/state/AsyncNotifier.h"
#include "core/state/ProviderContainer.h"
#include "features/shared/providers/CustomerListNotifier.h"
#include "features/shared/services/CustomerService.h"

// The one CustomerService, over the client of apiClientProvider.
extern const Provider<CustomerService> customerServiceProvider;
// The shared paged customer list.
extern const Provider<CustomerListNotifier> customerListProvider;
// The first page of up to 50 active customers.
extern const Provider<AsyncNotifier<QList<CustomerModel>>> activeCustomersProvider;
// The active customers whose current credit is above 0.
extern const Provider<AsyncNotifier<QList<CustomerModel>>> customersWithCreditProvider;
// One customer by id.
extern const ProviderFamily<AsyncNotifier<CustomerModel>, QString> customerProvider;
