#pragma once

#include "core/state/ProviderContainer.h"
#include "features/auth/providers/AuthNotifier.h"

// The one session holder, over authServiceProvider and
// secureStorageServiceProvider; reading it first starts the start-up check.
// Its sign-outs drop the container's holders of ProviderScope::ShopData.
extern const Provider<AuthNotifier> authProvider;
