/*
 * Reads the state's fields and builds its text form and hash by inspecting which variant case is
 * held.
 */
#include "features/auth/models/AuthState.h"

#include <QHash>

std::optional<UserModel> AuthState::user() const
{
    // get_if gives null for every other case, so only the authenticated case yields a user.
    if (const auto *signedIn = std::get_if<Authenticated>(&m_case))
        return signedIn->user;
    return std::nullopt;
}

std::optional<ShopModel> AuthState::shop() const
{
    if (const auto *signedIn = std::get_if<Authenticated>(&m_case))
        return signedIn->shop;
    return std::nullopt;
}

std::optional<QString> AuthState::errorMessage() const
{
    if (const auto *failed = std::get_if<Error>(&m_case))
        return failed->message;
    return std::nullopt;
}

// The authenticated handler ignores both tokens, so the text form names only the user and shop.
QString AuthState::toString() const
{
    return when([] { return QStringLiteral("AuthState.initial()"); },
                [] { return QStringLiteral("AuthState.loading()"); },
                [](const UserModel &user, const ShopModel &shop, const QString &, const std::optional<QString> &) {
                    return QStringLiteral("AuthState.authenticated(user: %1, shop: %2)")
                        .arg(user.toString(), shop.toString());
                },
                [] { return QStringLiteral("AuthState.unauthenticated()"); },
                [](const QString &message) { return QStringLiteral("AuthState.error(message: %1)").arg(message); });
}

size_t qHash(const AuthState &state, size_t seed)
{
    // The case index goes in first, so the field-less cases such as loading and unauthenticated
    // still hash differently.
    seed = qHash(state.m_case.index(), seed);
    if (const auto *signedIn = std::get_if<AuthState::Authenticated>(&state.m_case)) {
        seed = qHashMulti(seed, signedIn->user, signedIn->shop, signedIn->accessToken);
        // A missing refresh token still mixes in a fixed value, so the seed sequence has the same
        // length either way.
        return signedIn->refreshToken ? qHash(*signedIn->refreshToken, seed) : qHash(0, seed);
    }
    if (const auto *failed = std::get_if<AuthState::Error>(&state.m_case))
        return qHash(failed->message, seed);
    return seed;
}

QDebug operator<<(QDebug debug, const AuthState &state)
{
    // The saver restores the stream's quoting after noquote, so later output on the same QDebug is
    // unaffected.
    QDebugStateSaver saver(debug);
    debug.noquote() << state.toString();
    return debug;
}
