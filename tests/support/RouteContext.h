#pragma once

#include "BackendReply.h"
#include "RecordedRequest.h"
#include "RoutePattern.h"

#include <functional>
#include <optional>

// What a route handler is given: the request, the values of the pattern's
// ":name" segments, and the signed-in user when the request carries a valid
// bearer token.
struct RouteContext
{
    const RecordedRequest &request;
    RouteParams params;
    std::optional<Json> user;

    QString param(const QString &name) const { return params.value(name); }
    Json body() const { return request.json(); }
};

using RouteHandler = std::function<BackendReply(const RouteContext &)>;

// SignedIn routes answer 401 unless the request carries a valid access token.
enum class RouteAccess { Public, SignedIn };
