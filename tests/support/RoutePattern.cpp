/*
 * Matches request paths segment by segment against a stored pattern and collects ":name" segments
 * as percent-decoded parameters. match adds a case-insensitive method check, and literalCount
 * ranks patterns by how many segments they fix.
 */
#include "RoutePattern.h"

#include <QUrl>

RoutePattern::RoutePattern(const QString &method, const QString &path)
    : m_method(method.toUpper()), m_path(path), m_segments(path.split(QLatin1Char('/')))
{
}

std::optional<RouteParams> RoutePattern::match(const QString &method, const QString &path) const
{
    if (m_method != QLatin1String("*") && m_method != method.toUpper())
        return std::nullopt;
    return matchPath(path);
}

std::optional<RouteParams> RoutePattern::matchPath(const QString &path) const
{
    const QStringList segments = path.split(QLatin1Char('/'));
    // Splitting "/products/7/" gives four segments: empty, "products", "7" and empty. The trailing
    // slash must therefore agree with the pattern.
    if (segments.size() != m_segments.size())
        return std::nullopt;
    RouteParams params;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const QString &wanted = m_segments.at(i);
        // An empty segment never fills a parameter, so "/products//" fails "/products/:id/"
        // through the literal comparison below.
        if (wanted.startsWith(QLatin1Char(':')) && !segments.at(i).isEmpty())
            params.insert(wanted.mid(1), QUrl::fromPercentEncoding(segments.at(i).toUtf8()));
        else if (wanted != segments.at(i))
            return std::nullopt;
    }
    return params;
}

int RoutePattern::literalCount() const
{
    int count = 0;
    for (const auto &segment : m_segments)
        count += segment.startsWith(QLatin1Char(':')) ? 0 : 1;
    return count;
}
