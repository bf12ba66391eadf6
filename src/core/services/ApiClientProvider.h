#pragma once

#include "core/services/ApiClient.h"
#include "core/state/ProviderContainer.h"

// The one backend client: base address from ApiConfig, 30-second connect
// and receive limits, JSON headers, and the interceptors AuthInterceptor,
// OfflineQueueInterceptor and ErrorInterceptor in that order.
extern const Provider<ApiClient> apiClientProvider;

// Builds such a client over the given transport (tests swap the transport).
std::unique_ptr<ApiClient> makeApiClient(ProviderContainer &container, std::shared_ptr<HttpTransport> transport);
