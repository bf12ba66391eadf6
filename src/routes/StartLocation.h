#pragma once

#include "core/state/ProviderContainer.h"

#include <QString>
#include <QStringList>

#include <optional>

// The location asked for with "--open LOCATION": the desktop's deep link to a
// screen no menu leads to. The route table shows it once, at the first
// landing after start-up (a restored or a first sign-in), in place of the
// landing route; the sign-in and role rules still apply to it.
class StartLocation
{
public:
    // The value of "--open" ("--open /more/stock-transfers" or
    // "--open=/more/stock-transfers"); nullopt when absent or empty.
    static std::optional<QString> fromArguments(const QStringList &arguments);

    void set(std::optional<QString> location);
    // The location the first time; nullopt ever after.
    std::optional<QString> take();

private:
    std::optional<QString> m_location;
};

// Empty until start-up sets it from the command line.
extern const Provider<StartLocation> startLocationProvider;
