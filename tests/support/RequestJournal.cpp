/*
 * Stores received requests in arrival order and answers lookups by matching each one against a
 * RoutePattern built from the caller's method and path. count, first and last all go through find,
 * so they only see requests flagged underApi.
 */
#include "RequestJournal.h"

#include "RoutePattern.h"

void RequestJournal::record(RecordedRequest request)
{
    // clear() does not reset this counter, so indexes keep increasing and stay unique after a
    // clear.
    request.index = m_nextIndex++;
    m_requests.append(std::move(request));
}

void RequestJournal::clear()
{
    m_requests.clear();
}

QList<RecordedRequest> RequestJournal::find(const QString &method, const QString &path) const
{
    const RoutePattern pattern(method, path);
    QList<RecordedRequest> found;
    for (const auto &request : m_requests) {
        if (request.underApi && pattern.match(request.method, request.path))
            found.append(request);
    }
    return found;
}

int RequestJournal::count(const QString &method, const QString &path) const
{
    return int(find(method, path).size());
}

std::optional<RecordedRequest> RequestJournal::first(const QString &method, const QString &path) const
{
    const auto found = find(method, path);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}

std::optional<RecordedRequest> RequestJournal::last(const QString &method, const QString &path) const
{
    const auto found = find(method, path);
    if (found.isEmpty())
        return std::nullopt;
    return found.last();
}
