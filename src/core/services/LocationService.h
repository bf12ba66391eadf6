#pragma once

#include "core/services/LocationPlatform.h"

#include <QCoroTask>

#include <memory>
#include <optional>

class QSettings;

// The machine's position for recording where the shop is. Every position
// it obtains is written to the preferences ("shop_latitude",
// "shop_longitude", "location_updated_at"). It keeps no state: build one
// when needed.
class LocationService
{
public:
    static constexpr const char *latitudeKey = "shop_latitude";
    static constexpr const char *longitudeKey = "shop_longitude";
    static constexpr const char *updatedAtKey = "location_updated_at";

    // nullptr: LocationPlatform::instance() and the application's preferences.
    explicit LocationService(std::shared_ptr<LocationPlatform> platform = nullptr,
                             std::shared_ptr<QSettings> preferences = nullptr);

    // Whether a position may be sought: the service is on and the permission
    // is not refused; a plain refusal is asked once more. Platform failures
    // are thrown.
    QCoro::Task<bool> checkPermissions();
    // The last known position at once (refreshed in the background), else a
    // fresh low-accuracy fix; nothing without permission or a fix. Never throws.
    QCoro::Task<std::optional<GeoPosition>> getCurrentPosition();

private:
    // Static so that a running call outlives the instance that started it.
    static QCoro::Task<bool> _checkPermissions(std::shared_ptr<LocationPlatform> platform);
    static QCoro::Task<std::optional<GeoPosition>> _lookUpPosition(std::shared_ptr<LocationPlatform> platform,
                                                                   std::shared_ptr<QSettings> preferences);
    static QCoro::Task<> _refreshPositionInBackground(std::shared_ptr<LocationPlatform> platform,
                                                      std::shared_ptr<QSettings> preferences);
    static void _cachePosition(QSettings &preferences, const GeoPosition &position);

    std::shared_ptr<LocationPlatform> m_platform;
    std::shared_ptr<QSettings> m_preferences;
};
