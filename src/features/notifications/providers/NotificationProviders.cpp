/*
 * Registers the notification notifier, built over the container's notification service.
 */
#include "features/notifications/providers/NotificationProviders.h"

const Provider<NotificationNotifier> notificationProvider("notificationProvider", [](ProviderContainer &container) {
    return std::make_unique<NotificationNotifier>(container.read(notificationServiceProvider));
});
