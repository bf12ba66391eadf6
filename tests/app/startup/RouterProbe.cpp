/*
 * Both helpers read the router from the given container on each call, so results are always
 * current.
 */
#include "RouterProbe.h"

#include "core/routing/AppRouter.h"
#include "routes/AppRoutes.h"

QString routerLocation(ProviderContainer &container)
{
    return container.read(routerProvider).location();
}

QWidget *routerPage(ProviderContainer &container)
{
    return container.read(routerProvider).currentPage();
}
