#pragma once

#include <QString>

// Request paths built from values that come from outside (ids of records).
namespace ApiPath {

// The id percent-encoded as exactly one path segment: "a/b" is sent as
// "a%2Fb", "x y" as "x%20y", an ordinary id ("42", "p-1.5") unchanged.
// "", "." and ".." cannot name a record (a URL normalises them away, so the
// request would reach another resource): they throw a FormatException.
QString segment(const QString &id);

} // namespace ApiPath
