#pragma once

#include "core/routing/RouterState.h"

#include <QString>
#include <QStringList>

// A navigation target split into its path and query. The path is kept as
// given apart from a missing leading "/" and trailing slashes ("/a/" is "/a").
struct Location
{
    QString path;
    QueryParameters query; // decoded ("+" is a space), in order
    QString queryText;     // the query as given, without "?"

    static Location parse(const QString &text);
    // Encodes each key and value; the result parses back to the same pairs.
    static QString build(const QString &path, const QueryParameters &query);

    QString toString() const;
    // The path's segments; the root "/" has none.
    QStringList segments() const;
};
