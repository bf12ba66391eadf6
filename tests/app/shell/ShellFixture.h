#pragma once

#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"
#include "core/routing/AppRouter.h"
#include "core/services/SecureStorageService.h"
#include "core/services/SessionGate.h"
#include "core/state/ProviderContainer.h"
#include "core/theme/AppIcons.h"
#include "features/auth/providers/AuthProviders.h"
#include "features/auth/services/AuthService.h"
#include "routes/AppRoutes.h"
#include "support/FakeConnectivity.h"
#include "support/FakeStorage.h"
#include "support/ScopedStore.h"

#include <QTest>

#include <functional>
#include <memory>

// The session holder with its state set by the test.
class ScriptedAuthNotifier : public AuthNotifier
{
public:
    using AuthNotifier::AuthNotifier;
    void set(AuthState state) { setState(std::move(state)); }
};

// A member of staff of the given role; tweak sets permission flags.
inline UserModel staff(const QString &role, const std::function<void(UserModel &)> &tweak = {})
{
    UserModel user;
    user.id = QStringLiteral("u-1");
    user.username = QStringLiteral("ann");
    user.firstName = QStringLiteral("Ann");
    user.lastName = QStringLiteral("Lee");
    user.role = role;
    if (tweak)
        tweak(user);
    return user;
}

inline AuthState signedIn(const UserModel &user)
{
    ShopModel shop;
    shop.id = QStringLiteral("s-1");
    shop.name = QStringLiteral("Corner Shop");
    return AuthState::authenticated(user, shop, QStringLiteral("access"), QStringLiteral("refresh"));
}

// Sessions by name, for test tables.
inline AuthState sessionNamed(const QString &name)
{
    if (name == QLatin1String("initial"))
        return AuthState::initial();
    if (name == QLatin1String("loading"))
        return AuthState::loading();
    if (name == QLatin1String("signedOut"))
        return AuthState::unauthenticated();
    if (name == QLatin1String("failed"))
        return AuthState::error(QStringLiteral("Invalid credentials"));
    if (name == QLatin1String("salesCashier"))
        return signedIn(staff(QStringLiteral("cashier")));
    if (name == QLatin1String("stockCashier"))
        return signedIn(staff(QStringLiteral("cashier"), [](UserModel &u) { u.canManageStock = true; }));
    if (name == QLatin1String("expenseCashier"))
        return signedIn(staff(QStringLiteral("cashier"), [](UserModel &u) { u.canManageExpenses = true; }));
    return signedIn(staff(name)); // "manager", "admin", "Admin", ""
}

// A container whose session holder the test drives, over an empty credential
// store and a local store in a temporary folder; the router is built on
// first use.
class ShellHarness
{
public:
    ShellHarness()
    {
        AppIcons::setStrict(true);
        container.overrideWith(secureStorageServiceProvider,
                               [s = storage](ProviderContainer &) { return std::make_unique<SecureStorageService>(s); });
        container.overrideWith(authProvider, [](ProviderContainer &c) {
            return std::make_unique<ScriptedAuthNotifier>(c.read(authServiceProvider),
                                                          c.read(secureStorageServiceProvider),
                                                          c.read(sessionGateProvider), [&c] { c.dropShopData(); });
        });
        // Let the start-up check over the empty store end before the test sets its state.
        auto &holder = auth();
        if (!QTest::qWaitFor([&] { return holder.state() == AuthState::unauthenticated(); }))
            qFatal("the start-up check did not end");
    }

    ScriptedAuthNotifier &auth() { return static_cast<ScriptedAuthNotifier &>(container.read(authProvider)); }
    AppRouter &router() { return container.read(routerProvider); }

    // Sets the session and goes to location.
    AppRouter &open(const QString &session, const QString &location)
    {
        auth().set(sessionNamed(session));
        router().go(location);
        return router();
    }

    ScopedStore store;
    ScopedFakeConnectivity connectivity;
    std::shared_ptr<FakeStorage> storage = std::make_shared<FakeStorage>();
    ProviderContainer container; // last: its holders go first
};
