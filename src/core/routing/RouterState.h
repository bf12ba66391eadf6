#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

using PathParameters = QMap<QString, QString>;
using QueryParameters = QList<QPair<QString, QString>>;

// What a page builder or a redirect sees of one navigation: a redirect sees
// the whole location, with matchedLocation, fullPath and name of its own
// route; the page of a parent route is built for the parent's own path (no
// query, no extra).
struct RouterState
{
    QString location;        // path and query, e.g. "/inventory/detail/7?tab=2"
    QString path;            // the location without its query
    QString matchedLocation; // the part of the path this route matched, e.g. "/inventory/detail/7"
    QString fullPath;        // the route's pattern, e.g. "/inventory/detail/:id"
    QString name;            // the route's name, empty when it has none
    PathParameters pathParameters;   // decoded, from every route of the match
    QueryParameters queryParameters; // decoded, in the order of the location
    QVariant extra;          // the object passed along with go/push
    QString error;           // set for the error page only

    std::optional<QString> pathParameter(const QString &key) const;
    // The first value given for key; absent when the query has none.
    std::optional<QString> queryParameter(const QString &key) const;
};
