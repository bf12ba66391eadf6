/*
 * Models the sign-in state as a std::variant of five case structs inside a class with no setters.
 * A state is built only through the static factories, and a change replaces the whole state.
 * Callers branch with when, which needs a handler for every case; maybeWhen, which takes any
 * subset plus a fallback; or mapOrNull, which takes any subset and yields nullopt for the rest.
 * Single fields are read through optional accessors. Equality compares the case and its contents
 * member by member.
 */
#pragma once

#include "core/models/ShopModel.h"
#include "core/models/UserModel.h"

#include <QDebug>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

// The sign-in state: one of five immutable cases, replaced as a whole on
// every change. Its text form never shows a token.
class AuthState
{
public:
    // Each case is a separate type, so the variant index alone tells the cases apart even when
    // they carry no data.
    struct Initial
    {
        friend bool operator==(const Initial &, const Initial &) = default;
    };
    struct Loading
    {
        friend bool operator==(const Loading &, const Loading &) = default;
    };
    struct Authenticated
    {
        UserModel user;
        ShopModel shop;
        QString accessToken; // empty after an offline sign-in without a stored token
        // nullopt when no refresh token was stored; equality treats nullopt and an empty string as
        // different.
        std::optional<QString> refreshToken;
        // The defaulted equality compares the user, the shop and both tokens, so it needs
        // operator== on the model types.
        friend bool operator==(const Authenticated &, const Authenticated &) = default;
    };
    struct Unauthenticated
    {
        friend bool operator==(const Unauthenticated &, const Unauthenticated &) = default;
    };
    struct Error
    {
        QString message;
        friend bool operator==(const Error &, const Error &) = default;
    };

    // Optional handlers of maybeWhen, one per case.
    template<class R>
    struct MaybeHandlers
    {
        // An empty std::function marks a handler that was not given. The default initializers let
        // a caller name just one with a designated initializer, such as .error.
        std::function<R()> initial = {};
        std::function<R()> loading = {};
        std::function<R(const UserModel &, const ShopModel &, const QString &, const std::optional<QString> &)>
            authenticated = {};
        std::function<R()> unauthenticated = {};
        std::function<R(const QString &)> error = {};
    };

    // Optional handlers of mapOrNull, each given the case value itself.
    template<class R>
    struct MapHandlers
    {
        // Each handler receives the whole case struct, so it can copy the case out, as a caller
        // that needs every field of Authenticated does.
        std::function<R(const Initial &)> initial = {};
        std::function<R(const Loading &)> loading = {};
        std::function<R(const Authenticated &)> authenticated = {};
        std::function<R(const Unauthenticated &)> unauthenticated = {};
        std::function<R(const Error &)> error = {};
    };

    // Holds Initial, because it is the variant's first alternative.
    AuthState() = default; // initial

    static AuthState initial() { return AuthState(Initial{}); }
    static AuthState loading() { return AuthState(Loading{}); }
    static AuthState authenticated(UserModel user, ShopModel shop, QString accessToken,
                                   std::optional<QString> refreshToken)
    {
        return AuthState(Authenticated{std::move(user), std::move(shop), std::move(accessToken),
                                       std::move(refreshToken)});
    }
    static AuthState unauthenticated() { return AuthState(Unauthenticated{}); }
    static AuthState error(QString message) { return AuthState(Error{std::move(message)}); }

    // Calls the handler of the current case; all five are required.
    template<class FInitial, class FLoading, class FAuthenticated, class FUnauthenticated, class FError>
    auto when(FInitial &&initial, FLoading &&loading, FAuthenticated &&authenticated,
              FUnauthenticated &&unauthenticated, FError &&error) const
    {
        using R = decltype(initial());
        // The if-constexpr chain chooses the handler at compile time for each alternative; the
        // last branch is reached only for Error.
        return std::visit(
            [&](const auto &c) -> R {
                using C = std::decay_t<decltype(c)>;
                if constexpr (std::is_same_v<C, Initial>)
                    return initial();
                else if constexpr (std::is_same_v<C, Loading>)
                    return loading();
                else if constexpr (std::is_same_v<C, Authenticated>)
                    return authenticated(c.user, c.shop, c.accessToken, c.refreshToken);
                else if constexpr (std::is_same_v<C, Unauthenticated>)
                    return unauthenticated();
                else
                    return error(c.message);
            },
            m_case);
    }

    // Calls the handler of the current case when given, else orElse.
    template<class R>
    R maybeWhen(const MaybeHandlers<R> &handlers, const std::function<R()> &orElse) const
    {
        return std::visit(
            [&](const auto &c) -> R {
                using C = std::decay_t<decltype(c)>;
                // A handler that is not set falls through to orElse, so orElse must work in any
                // case.
                if constexpr (std::is_same_v<C, Initial>)
                    return handlers.initial ? handlers.initial() : orElse();
                else if constexpr (std::is_same_v<C, Loading>)
                    return handlers.loading ? handlers.loading() : orElse();
                else if constexpr (std::is_same_v<C, Authenticated>)
                    return handlers.authenticated
                        ? handlers.authenticated(c.user, c.shop, c.accessToken, c.refreshToken)
                        : orElse();
                else if constexpr (std::is_same_v<C, Unauthenticated>)
                    return handlers.unauthenticated ? handlers.unauthenticated() : orElse();
                else
                    return handlers.error ? handlers.error(c.message) : orElse();
            },
            m_case);
    }

    // The handler's result for the current case, or nullopt when none is given.
    template<class R>
    std::optional<R> mapOrNull(const MapHandlers<R> &handlers) const
    {
        // The handler's result is wrapped in an optional, so R must be movable or copyable into
        // one.
        return std::visit(
            [&](const auto &c) -> std::optional<R> {
                using C = std::decay_t<decltype(c)>;
                // handlerFor resolves the case type to its member at compile time; an empty member
                // yields nullopt.
                const auto &handler = handlerFor<C>(handlers);
                if (!handler)
                    return std::nullopt;
                return handler(c);
            },
            m_case);
    }

    // The signed-in user; nullopt in every other case.
    std::optional<UserModel> user() const;
    // The signed-in shop; nullopt in every other case.
    std::optional<ShopModel> shop() const;
    // The only test without an accessor that returns an optional; every other case is reached
    // through when, maybeWhen or mapOrNull.
    bool isLoading() const { return std::holds_alternative<Loading>(m_case); }
    // The message of the error case; nullopt in every other case.
    std::optional<QString> errorMessage() const;

    QString toString() const;

    // True only for the same case with equal contents: two error states with different messages
    // differ.
    friend bool operator==(const AuthState &, const AuthState &) = default;
    friend size_t qHash(const AuthState &state, size_t seed);

private:
    using Case = std::variant<Initial, Loading, Authenticated, Unauthenticated, Error>;
    // Private, so states come only from the named factories.
    explicit AuthState(Case c) : m_case(std::move(c)) {}

    // Returns a reference into h, so h must outlive its use; mapOrNull uses it only inside one
    // call.
    template<class C, class R>
    static const std::function<R(const C &)> &handlerFor(const MapHandlers<R> &h)
    {
        if constexpr (std::is_same_v<C, Initial>)
            return h.initial;
        else if constexpr (std::is_same_v<C, Loading>)
            return h.loading;
        else if constexpr (std::is_same_v<C, Authenticated>)
            return h.authenticated;
        else if constexpr (std::is_same_v<C, Unauthenticated>)
            return h.unauthenticated;
        else
            return h.error;
    }

    // Holds exactly one of the five cases at any time.
    Case m_case;
};

size_t qHash(const AuthState &state, size_t seed = 0);
QDebug operator<<(QDebug debug, const AuthState &state);
