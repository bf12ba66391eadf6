/*
 * Holds scripted replies in insertion order; take answers with the first match and spends one of
 * its turns.
 */
#include "RouteScripts.h"

void RouteScripts::add(const QString &method, const QString &path, BackendReply reply, int times)
{
    if (times == 0)
        return;
    m_scripts.push_back(Script{RoutePattern(method, path), std::move(reply), times});
}

std::optional<BackendReply> RouteScripts::take(const QString &method, const QString &path)
{
    for (auto it = m_scripts.begin(); it != m_scripts.end(); ++it) {
        if (!it->pattern.match(method, path))
            continue;
        BackendReply reply = it->reply;
        // Persistent scripts never count down; the others are erased when their last turn is
        // taken.
        if (it->remaining != Persistent && --it->remaining == 0)
            m_scripts.erase(it);
        return reply;
    }
    return std::nullopt;
}
