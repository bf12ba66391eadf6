#pragma once

#include "core/state/ProviderContainer.h"
#include "features/auth/providers/AuthNotifier.h"

// The one session holder, over authServiceProvider and
// secureStorageServiceProvider; reading it first starts the start-up check.
extern const Provider<AuthNotifier> authProvider;
