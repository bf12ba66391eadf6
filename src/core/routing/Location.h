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
    // The location of a record's page: each ":name" segment of `pattern`
    // ("/customers/detail/:id/payments"), in order, replaced by the next of
    // `ids`, percent-encoded as one segment (everything outside the
    // unreserved set), so an id holding "/", "?" or "#" reaches the route's
    // parameter whole. Throws std::invalid_argument when the counts differ.
    static QString withIds(const QString &pattern, const QStringList &ids);

    QString toString() const;
    // The path's segments; the root "/" has none.
    QStringList segments() const;
};
