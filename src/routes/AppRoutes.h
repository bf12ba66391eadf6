#pragma once

#include "core/routing/AppRouter.h"
#include "core/state/ProviderContainer.h"

// The route table of the app: every screen by path, the shell's five
// branches in the desktop frame, the sign-in and role rules as the redirect,
// and the page for unknown locations. Pages that fail while being built are
// logged and replaced by the error page.
RouterConfig appRouterConfig(ProviderContainer &container);

// The builder with the page-build hook: a throw is logged as a framework
// error and the error page is shown in the page's place.
PageBuilder guardedPage(PageBuilder builder);

// The one router, built on first read with its AuthStateListener as the
// refresh signal; it starts at "/".
extern const Provider<AppRouter> routerProvider;
