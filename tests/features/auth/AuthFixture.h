#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/services/ApiConfig.h"
#include "core/services/SecureStorageService.h"
#include "core/state/ProviderContainer.h"
#include "core/utils/AppDurations.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/auth/services/AuthService.h"
#include "support/BackendDouble.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"

#include <QTest>

#include <memory>

// The shop and the member of staff the sign-in tests use.
namespace fixture {
inline const QString shopId = QStringLiteral("7f3e");
inline const QString shopUsername = QStringLiteral("corner");
inline const QString username = QStringLiteral("ann");
inline const QString password = QStringLiteral("open-sesame");
} // namespace fixture

// A backend double on loopback with one shop and one cashier, the shared
// client pointed at it, an in-memory credential store, a local store in a
// temporary folder with a manual clock, and scriptable connectivity.
class AuthHarness
{
public:
    AuthHarness() : m_savedBaseUrl(ApiConfig::baseUrl())
    {
        if (!backend.start())
            qFatal("the backend double could not listen");
        ApiConfig::setBaseUrl(QUrl(backend.baseUrl()));
        backend.auth().addShop(fixture::shopUsername, {{"id", fixture::shopId.toStdString()}, {"name", "Corner Shop"}});
        backend.auth().addUser(fixture::shopId, fixture::username, fixture::password, QStringLiteral("cashier"));
        container.overrideWith(secureStorageServiceProvider,
                               [s = storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(s); });
    }

    ~AuthHarness() { ApiConfig::setBaseUrl(m_savedBaseUrl); }

    AuthHarness(const AuthHarness &) = delete;
    AuthHarness &operator=(const AuthHarness &) = delete;

    SecureStorageService credentials() { return SecureStorageService(storage); }
    AuthService &service() { return container.read(authServiceProvider); }
    AuthNotifier &notifier() { return container.read(authProvider); }

    ScopedDurations durations;
    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    BackendDouble backend;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container; // last: its holders go first

private:
    QUrl m_savedBaseUrl;
};

inline bool isAuthenticated(const AuthState &state)
{
    return state.user().has_value();
}

inline std::optional<QString> errorOf(const AuthState &state)
{
    return state.maybeWhen<std::optional<QString>>({.error = [](const QString &m) { return std::optional(m); }},
                                                   [] { return std::optional<QString>(); });
}

inline std::optional<AuthState::Authenticated> sessionOf(const AuthState &state)
{
    return state.mapOrNull<AuthState::Authenticated>(
        {.authenticated = [](const AuthState::Authenticated &a) { return a; }});
}
