#pragma once

#include "core/services/NotificationService.h"
#include "core/state/ProviderContainer.h"

// The one NotificationService, over the application's preferences.
extern const Provider<NotificationService> notificationServiceProvider;
