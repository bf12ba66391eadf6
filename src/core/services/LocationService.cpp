/*
 * Finds the machine's position through a LocationPlatform and writes each position it obtains to
 * QSettings. getCurrentPosition checks permissions first. It then returns the last known position,
 * if there is one, and starts a medium-accuracy refresh; otherwise it waits for a low-accuracy
 * fix. Every failure on that path becomes nullopt. The helpers take copies of the shared pointers,
 * so a running lookup keeps the platform and preferences alive.
 */
#include "core/services/LocationService.h"

#include "core/utils/AppDurations.h"
#include "core/utils/Clock.h"
#include "core/utils/Exceptions.h"
#include "core/utils/IsoDateTime.h"
#include "core/utils/TaskTimeout.h"

#include <QDebug>
#include <QSettings>

namespace {

// A fix from the platform, held to the limit here too: a source that never
// answers must not hold the caller.
QCoro::Task<GeoPosition> freshPosition(std::shared_ptr<LocationPlatform> platform, LocationAccuracy accuracy,
                                       std::chrono::milliseconds limit)
{
    // The platform is given the limit, and withTimeout enforces it as well. An empty result from
    // withTimeout is turned into an exception.
    const auto position = co_await withTimeout(platform->getCurrentPosition(accuracy, limit), limit);
    if (!position)
        throw AppException(QStringLiteral("Location request timed out"));
    co_return *position;
}

} // namespace

// Null arguments are replaced by the process-wide platform and a default QSettings.
LocationService::LocationService(std::shared_ptr<LocationPlatform> platform, std::shared_ptr<QSettings> preferences)
    : m_platform(platform ? std::move(platform) : LocationPlatform::instance()),
      m_preferences(preferences ? std::move(preferences) : std::make_shared<QSettings>())
{
}

QCoro::Task<bool> LocationService::checkPermissions()
{
    return _checkPermissions(m_platform);
}

QCoro::Task<bool> LocationService::_checkPermissions(std::shared_ptr<LocationPlatform> platform)
{
    if (!co_await platform->isLocationServiceEnabled())
        co_return false;
    LocationPermission permission = co_await platform->checkPermission();
    // A plain refusal is asked once more. whileInUse or always then gives true; denied or
    // deniedForever gives false. Without a refusal, only deniedForever blocks, so
    // unableToDetermine passes and the lookup finds out.
    if (permission == LocationPermission::denied) {
        permission = co_await platform->requestPermission();
        co_return permission != LocationPermission::denied && permission != LocationPermission::deniedForever;
    }
    co_return permission != LocationPermission::deniedForever;
}

QCoro::Task<std::optional<GeoPosition>> LocationService::getCurrentPosition()
{
    // The copies are taken before the first suspension, so the coroutine keeps them even if the
    // service is destroyed while it waits.
    auto platform = m_platform;
    auto preferences = m_preferences;
    try {
        if (!co_await _checkPermissions(platform)) {
            qDebug().noquote() << "LocationService: No permission";
            co_return std::nullopt;
        }
        co_return co_await _lookUpPosition(platform, preferences);
    } catch (...) {
        qDebug().noquote() << "LocationService: Error getting position: " + errorText(std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<GeoPosition>> LocationService::_lookUpPosition(std::shared_ptr<LocationPlatform> platform,
                                                                         std::shared_ptr<QSettings> preferences)
{
    if (const auto lastKnown = co_await platform->getLastKnownPosition()) {
        _cachePosition(*preferences, *lastKnown);
        // This task is not awaited: the last known position is returned without waiting for the
        // fresh fix.
        _refreshPositionInBackground(platform, preferences);
        co_return lastKnown;
    }
    const GeoPosition position =
        co_await freshPosition(platform, LocationAccuracy::low, AppDurations::current().locationFixTimeout);
    _cachePosition(*preferences, position);
    co_return position;
}

// A fix that arrives later overwrites the entries just written from the last known position.
QCoro::Task<> LocationService::_refreshPositionInBackground(std::shared_ptr<LocationPlatform> platform,
                                                            std::shared_ptr<QSettings> preferences)
{
    try {
        const GeoPosition position =
            co_await freshPosition(platform, LocationAccuracy::medium, AppDurations::current().locationRefreshTimeout);
        _cachePosition(*preferences, position);
    } catch (...) {
        // the entries of the last known position stay
    }
}

void LocationService::_cachePosition(QSettings &preferences, const GeoPosition &position)
{
    preferences.setValue(QLatin1String(latitudeKey), position.latitude);
    preferences.setValue(QLatin1String(longitudeKey), position.longitude);
    // The timestamp is the current local time in ISO form. sync writes the three entries out at
    // once.
    preferences.setValue(QLatin1String(updatedAtKey), IsoDateTime::format(Clock::now().toLocalTime()));
    preferences.sync();
}
