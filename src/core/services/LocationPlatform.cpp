/*
 * Picks the process-wide LocationPlatform: the replacement set by setInstance when it is non-null,
 * else one QtLocationPlatform created on first need and kept for the rest of the process.
 */
#include "core/services/LocationPlatform.h"

#include "core/services/QtLocationPlatform.h"

namespace {

std::shared_ptr<LocationPlatform> &replacement()
{
    static std::shared_ptr<LocationPlatform> platform;
    return platform;
}

} // namespace

std::shared_ptr<LocationPlatform> LocationPlatform::instance()
{
    // The replacement is checked on every call, so setting nullptr falls back to the Qt facility.
    if (replacement())
        return replacement();
    static const auto qtPlatform = std::make_shared<QtLocationPlatform>();
    return qtPlatform;
}

void LocationPlatform::setInstance(std::shared_ptr<LocationPlatform> platform)
{
    replacement() = std::move(platform);
}
