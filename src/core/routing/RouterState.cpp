/*
 * Looks up one path parameter by key, or the first query value with a given name, giving nothing
 * when it is absent.
 */
#include "core/routing/RouterState.h"

std::optional<QString> RouterState::pathParameter(const QString &key) const
{
    const auto it = pathParameters.constFind(key);
    if (it == pathParameters.constEnd())
        return std::nullopt;
    return *it;
}

std::optional<QString> RouterState::queryParameter(const QString &key) const
{
    for (const auto &[name, value] : queryParameters) {
        if (name == key)
            return value;
    }
    return std::nullopt;
}
