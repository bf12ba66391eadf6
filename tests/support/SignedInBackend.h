#pragma once

#include "core/services/ApiClient.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "support/BackendDouble.h"
#include "support/FakeStorage.h"

#include <memory>

// A backend double with a signed-in admin, a credential store holding that
// session, and a container whose apiClientProvider talks to the double.
// Build one per test; it restores the global base address and reply ceiling
// when destroyed.
class SignedInBackend
{
public:
    SignedInBackend();
    ~SignedInBackend();
    SignedInBackend(const SignedInBackend &) = delete;
    SignedInBackend &operator=(const SignedInBackend &) = delete;

    BackendDouble backend;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container;
    Json session; // {"shop", "user", "access", "refresh"}

    ApiClient &client();
    SecureStorageService &secureStorage();
    QString accessToken() const;
    QString refreshToken() const;
    QString shopId() const;
};
