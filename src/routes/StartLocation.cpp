/*
 * Reads the trimmed "--open" value from the command line and holds it until the first take() hands
 * it out and clears it.
 */
#include "routes/StartLocation.h"

#include "core/utils/CommandLine.h"

#include <utility>

std::optional<QString> StartLocation::fromArguments(const QStringList &arguments)
{
    const std::optional<QString> value = CommandLine::optionValue(arguments, QStringLiteral("--open"));
    // A value of only spaces counts as absent, so "--open '  '" gives nullopt rather than an empty
    // location.
    if (!value || value->trimmed().isEmpty())
        return std::nullopt;
    return value->trimmed();
}

void StartLocation::set(std::optional<QString> location)
{
    m_location = std::move(location);
}

std::optional<QString> StartLocation::take()
{
    // std::exchange returns the held location and leaves nullopt behind, so a second take() gives
    // nothing.
    return std::exchange(m_location, std::nullopt);
}

const Provider<StartLocation> startLocationProvider("startLocationProvider", [](ProviderContainer &) {
    return std::make_unique<StartLocation>();
});
