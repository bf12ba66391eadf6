#pragma once

#include <QString>

class ProviderContainer;

// The app router's current location. Kept apart from the backend double's
// headers, whose RouteTable shares its name with the router's.
QString routerLocation(ProviderContainer &container);
