/*
 * Builds the one NotificationService on a default-constructed QSettings, held by shared pointer.
 */
#include "core/services/NotificationServiceProvider.h"

#include <QSettings>

const Provider<NotificationService> notificationServiceProvider(
    "notificationServiceProvider",
    [](ProviderContainer &) { return std::make_unique<NotificationService>(std::make_shared<QSettings>()); });
