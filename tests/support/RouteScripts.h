#pragma once

#include "BackendReply.h"
#include "RoutePattern.h"

#include <QString>

#include <optional>
#include <vector>

// Answers that override a route for a number of requests. The first script
// that matches a request answers it, so two one-shot scripts on one route
// answer two requests in the order they were added.
class RouteScripts
{
public:
    static constexpr int Persistent = -1;

    void add(const QString &method, const QString &path, BackendReply reply, int times);
    // The answer for this request, using up one turn of its script.
    std::optional<BackendReply> take(const QString &method, const QString &path);
    void clear() { m_scripts.clear(); }
    int pendingCount() const { return int(m_scripts.size()); }

private:
    struct Script
    {
        RoutePattern pattern;
        BackendReply reply;
        int remaining;
    };
    std::vector<Script> m_scripts;
};
