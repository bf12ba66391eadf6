/*
 * Decides navigation from sign-in phase and role. phaseOf collapses an AuthState into four phases,
 * and roleRules pairs path prefixes with the user test each one requires. redirect applies these
 * checks in a fixed order to choose a target or to stay.
 */
#include "routes/AccessRules.h"

#include <functional>
#include <vector>

namespace {

enum class Phase { initial, loading, authenticated, signedOut };

Phase phaseOf(const AuthState &session)
{
    // By position, the first two callbacks give initial and loading, and the third, whatever it
    // carries, gives authenticated; the fourth and the one taking a message both give signedOut.
    return session.when([] { return Phase::initial; }, [] { return Phase::loading; },
                        [](const auto &...) { return Phase::authenticated; }, [] { return Phase::signedOut; },
                        [](const QString &) { return Phase::signedOut; });
}

struct RoleRule
{
    QStringList prefixes;
    std::function<bool(const UserModel &)> allowed;
};

const std::vector<RoleRule> &roleRules()
{
    // Built once, on first use. Prefixes match by startsWith, so "/supplier" also covers
    // "/supplier/cart", and the admin test ignores the role's letter case.
    static const std::vector<RoleRule> rules{
        {{"/more/users", "/more/settings", "/more/units", "/more/categories"},
         [](const UserModel &u) { return u.role.toLower() == QLatin1String("admin"); }},
        {{"/more/reports"}, [](const UserModel &u) { return u.canAccessReports(); }},
        {{"/more/cashdrawer", "/more/cashflow"},
         [](const UserModel &u) { return u.isManager() || u.canManageExpenses; }},
        {{"/supplier", "/more/purchases"}, [](const UserModel &u) { return u.canAccessSuppliers(); }},
        {{"/more/expenses"}, [](const UserModel &u) { return u.canAccessExpenses(); }},
        {{"/inventory/add", "/inventory/edit", "/inventory/receive", "/more/stock-transfers"},
         [](const UserModel &u) { return u.canAccessInventory(); }},
    };
    return rules;
}

bool startsWithAny(const QString &path, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes) {
        if (path.startsWith(prefix))
            return true;
    }
    return false;
}

} // namespace

namespace AccessRules {

bool isPublic(const QString &path)
{
    return path == QLatin1String("/") || path == QLatin1String("/login") || path == QLatin1String("/signup")
        || path == QLatin1String("/forgot-password");
}

QString landingRoute(const std::optional<UserModel> &user)
{
    return user && user->salesOnlyAccess() ? QStringLiteral("/sale") : QStringLiteral("/home");
}

bool allows(const std::optional<UserModel> &user, const QString &path)
{
    // Every matching rule must pass, not just the first: a path under two rules' prefixes needs
    // both tests, and a path under none is allowed. For example, "/more/users/add" is refused to a
    // non-admin.
    for (const RoleRule &rule : roleRules()) {
        if (startsWithAny(path, rule.prefixes) && !(user && rule.allowed(*user)))
            return false;
    }
    return true;
}

bool isLanding(const AuthState &session, const QString &path)
{
    return phaseOf(session) == Phase::authenticated
        && (path == QLatin1String("/") || path == QLatin1String("/login") || path == QLatin1String("/signup"));
}

std::optional<QString> redirect(const AuthState &session, const QString &path)
{
    const Phase phase = phaseOf(session);
    // Order matters: an authenticated session on "/" is caught by isLanding before the "/" branch,
    // which then sends only signed-out sessions to "/login". Signed out at "/customers" ends at
    // "/login"; signed in without report rights at "/more/reports" ends at "/home".
    if (phase == Phase::initial && path != QLatin1String("/"))
        return QStringLiteral("/");
    if (isLanding(session, path))
        return landingRoute(session.user());
    if (path == QLatin1String("/")) {
        if (phase == Phase::initial || phase == Phase::loading)
            return std::nullopt;
        return QStringLiteral("/login");
    }
    if (phase == Phase::loading)
        return std::nullopt;
    if (phase == Phase::signedOut)
        return isPublic(path) ? std::nullopt : std::optional<QString>(QStringLiteral("/login"));
    if (!allows(session.user(), path))
        return QStringLiteral("/home");
    return std::nullopt;
}

} // namespace AccessRules
