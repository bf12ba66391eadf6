#pragma once

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

// A point on the earth in degrees, as the platform reports it.
struct GeoPosition
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPosition &) const = default;
};

// What the user allowed this application. A desktop that cannot say reports
// unableToDetermine and lets a lookup find out.
enum class LocationPermission { denied, deniedForever, whileInUse, always, unableToDetermine };

enum class LocationAccuracy { low, medium };

// The machine's geolocation facility.
class LocationPlatform
{
public:
    virtual ~LocationPlatform() = default;

    // False when the machine has no usable position source at all.
    virtual QCoro::Task<bool> isLocationServiceEnabled() = 0;
    virtual QCoro::Task<LocationPermission> checkPermission() = 0;
    // Asks the user where the platform can; else answers checkPermission().
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // The position the platform already holds, if any. May throw.
    virtual QCoro::Task<std::optional<GeoPosition>> getLastKnownPosition() = 0;
    // A fresh fix. Throws when none comes within timeLimit or the source fails.
    virtual QCoro::Task<GeoPosition> getCurrentPosition(LocationAccuracy accuracy,
                                                        std::chrono::milliseconds timeLimit) = 0;
    // Opens the system's location privacy settings; false when the platform
    // has no such page to open.
    virtual QCoro::Task<bool> openAppSettings() = 0;

    // The process-wide facility (Qt Positioning unless a test replaced it).
    static std::shared_ptr<LocationPlatform> instance();
    // Replaces the facility (tests); nullptr restores the Qt one.
    static void setInstance(std::shared_ptr<LocationPlatform> platform);
};
