#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

using RouteParams = QHash<QString, QString>;

// A request path, or a pattern whose ":name" segments match any one segment
// ("/products/:id/" matches "/products/7/" with id 7). Methods match in any
// letter case; the method "*" matches every method.
class RoutePattern
{
public:
    RoutePattern(const QString &method, const QString &path);

    std::optional<RouteParams> match(const QString &method, const QString &path) const;
    // The path alone, whatever the method.
    std::optional<RouteParams> matchPath(const QString &path) const;
    const QString &method() const { return m_method; }
    // Segments that must match literally; the more, the more specific.
    int literalCount() const;
    const QString &path() const { return m_path; }

private:
    QString m_method;
    QString m_path;
    QStringList m_segments;
};
