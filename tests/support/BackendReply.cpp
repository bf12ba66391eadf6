/*
 * Each factory builds a reply from a status and body, and json, html, detail and notFound all
 * funnel into raw. after, held and closed return altered copies, so one base reply can be reused
 * in several scripts.
 */
#include "BackendReply.h"

BackendReply BackendReply::json(int status, const Json &body)
{
    return raw(status, json::dump(body));
}

BackendReply BackendReply::raw(int status, const QByteArray &body, const QByteArray &contentType)
{
    BackendReply reply;
    reply.status = status;
    reply.body = body;
    reply.contentType = contentType;
    return reply;
}

BackendReply BackendReply::html(int status, const QByteArray &page)
{
    return raw(status, page, "text/html; charset=utf-8");
}

BackendReply BackendReply::empty(int status)
{
    // An empty contentType means no Content-Type header is sent, which distinguishes this from raw
    // with its JSON default.
    return raw(status, {}, {});
}

BackendReply BackendReply::detail(int status, const QString &text)
{
    return json(status, Json{{"detail", json::toStd(text)}});
}

BackendReply BackendReply::notFound()
{
    return detail(404, QStringLiteral("Not found."));
}

BackendReply BackendReply::hold()
{
    // Status stays 200 and the body empty, which is what a released hold sends.
    BackendReply reply;
    reply.noAnswer = true;
    return reply;
}

BackendReply BackendReply::route()
{
    BackendReply reply;
    // Only fromRoute is set, so as a script it changes nothing about the route's answer unless
    // combined with after(), held() or closed().
    reply.fromRoute = true;
    return reply;
}

BackendReply BackendReply::after(int ms) const
{
    BackendReply copy = *this;
    copy.delayMs = ms;
    return copy;
}

BackendReply BackendReply::held() const
{
    BackendReply copy = *this;
    copy.noAnswer = true;
    return copy;
}

BackendReply BackendReply::closed() const
{
    BackendReply copy = *this;
    copy.closesConnection = true;
    return copy;
}

Json BackendReply::bodyJson() const
{
    // Empty or malformed bodies give a null Json rather than failing.
    return json::parse(body).value_or(Json());
}
