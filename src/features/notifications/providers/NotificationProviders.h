#pragma once

#include "core/services/NotificationServiceProvider.h"
#include "features/notifications/providers/NotificationNotifier.h"

// The notification list the notifications screen watches, over the service
// of notificationServiceProvider.
extern const Provider<NotificationNotifier> notificationProvider;
