#pragma once

#include "core/models/UserModel.h"
#include "features/auth/models/AuthState.h"

#include <QString>

#include <optional>

// The sign-in and role rules every navigation passes.
namespace AccessRules {

// Exactly "/", "/login", "/signup" or "/forgot-password".
bool isPublic(const QString &path);
// "/sale" for a sales-only user, "/home" otherwise (also without a user).
QString landingRoute(const std::optional<UserModel> &user);
// True when the rules send the session at `path` to its landing route: a
// signed-in user on "/", "/login" or "/signup".
bool isLanding(const AuthState &session, const QString &path);
// False when a role rule refuses the path to the user; no user fails every rule.
bool allows(const std::optional<UserModel> &user, const QString &path);

// Where to go instead of `path` (the location without its query) for the
// session, or nullopt to stay.
std::optional<QString> redirect(const AuthState &session, const QString &path);

} // namespace AccessRules
