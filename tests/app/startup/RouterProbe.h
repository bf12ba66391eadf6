#pragma once

#include <QString>

class ProviderContainer;
class QWidget;

// The app router's current location. Kept apart from the backend double's
// headers, whose RouteTable shares its name with the router's.
QString routerLocation(ProviderContainer &container);
// The page the app router shows.
QWidget *routerPage(ProviderContainer &container);
