/*
 * Turns each answered request to the client's own server, other than GET, HEAD or OPTIONS, into an
 * AcceptedWrite and publishes it on the feed.
 */
#include "core/services/WriteFeedInterceptor.h"

#include "core/services/ApiClient.h"
#include "core/services/WriteFeed.h"

WriteFeedInterceptor::WriteFeedInterceptor(WriteFeed &feed, const ApiClient &client) : m_feed(feed), m_client(client)
{
}

void WriteFeedInterceptor::onResponse(const ApiRequest &request, const ApiResponse &)
{
    const QString method = request.upperMethod();
    // Reads change nothing, so they publish nothing.
    if (method == QLatin1String("GET") || method == QLatin1String("HEAD") || method == QLatin1String("OPTIONS"))
        return;
    const std::optional<QString> relative = m_client.relativePath(request.url);
    if (!relative)
        return; // another server's
    // The query is cut off: "/sales/?page=2" publishes the path "/sales/".
    const qsizetype queryStart = relative->indexOf(QLatin1Char('?'));
    m_feed.publish(AcceptedWrite{method, queryStart < 0 ? *relative : relative->left(queryStart), request.body,
                                 request.isReplay, request.session});
}
