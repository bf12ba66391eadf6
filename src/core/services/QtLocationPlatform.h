#pragma once

#include "core/services/LocationPlatform.h"

// Qt Positioning on the desktop. Qt 6.4 offers no permission API, so:
// - the service is off when Qt finds no position source offering some
//   positioning method (Linux without GeoClue, a machine without plug-ins);
// - on Windows, a source that offers no method means location access is off
//   in the privacy settings (for the machine or for desktop apps): that is
//   reported as deniedForever, since only the user can change it there;
//   elsewhere the permission is unableToDetermine and a refused lookup fails;
// - no platform shows an in-app prompt, so requestPermission checks again;
// - openAppSettings opens Windows' location privacy page, or macOS's; Linux
//   desktops share no such page.
class QtLocationPlatform : public LocationPlatform
{
public:
    QCoro::Task<bool> isLocationServiceEnabled() override;
    QCoro::Task<LocationPermission> checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    QCoro::Task<std::optional<GeoPosition>> getLastKnownPosition() override;
    QCoro::Task<GeoPosition> getCurrentPosition(LocationAccuracy accuracy,
                                                std::chrono::milliseconds timeLimit) override;
    QCoro::Task<bool> openAppSettings() override;
};
