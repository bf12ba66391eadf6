#include "features/auth/providers/AuthProviders.h"

#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"
#include "features/auth/services/AuthService.h"

const Provider<AuthNotifier> authProvider("authProvider", [](ProviderContainer &container) {
    // The shop's data leaves with the session (after the pages that show it).
    return std::make_unique<AuthNotifier>(container.read(authServiceProvider),
                                          container.read(secureStorageServiceProvider),
                                          container.read(sessionGateProvider),
                                          [&container] { container.dropShopData(); });
});
