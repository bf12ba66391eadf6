/*
 * Turns location text into a canonical path plus decoded query pairs, and builds location text
 * back from a path and pairs or from a pattern and ids. parse keeps the raw query text beside the
 * decoded pairs, so toString returns the query exactly as given while lookups use decoded values.
 * canonicalPath is shared by parse and build, so both give the same path form.
 */
#include "core/routing/Location.h"

#include <QUrl>

#include <stdexcept>

namespace {

QString decode(QString text)
{
    // "+" becomes a space before percent-decoding, so a literal plus must arrive as "%2B":
    // "a+b%2B" decodes to "a b+".
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrl::fromPercentEncoding(text.toUtf8());
}

QString encode(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString canonicalPath(QString path)
{
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    // Stopping at size 1 keeps the root: "///" becomes "/", and "/a//" becomes "/a".
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

Location Location::parse(const QString &text)
{
    // Everything from the first "#" on is dropped before the query is looked for.
    QString rest = text.section(QLatin1Char('#'), 0, 0);
    Location location;
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        location.queryText = rest.mid(question + 1);
        rest.truncate(question);
    }
    location.path = canonicalPath(rest);
    // SkipEmptyParts drops the empty pair in "a=1&&b=2"; a pair without "=" becomes a key with an
    // empty value.
    const auto pairs = location.queryText.split(QLatin1Char('&'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        if (equals < 0)
            location.query.append({decode(pair), QString()});
        else
            location.query.append({decode(pair.left(equals)), decode(pair.mid(equals + 1))});
    }
    return location;
}

QString Location::build(const QString &path, const QueryParameters &query)
{
    QStringList pairs;
    for (const auto &[key, value] : query)
        pairs << encode(key) + QLatin1Char('=') + encode(value);
    QString text = canonicalPath(path);
    if (!pairs.isEmpty())
        text += QLatin1Char('?') + pairs.join(QLatin1Char('&'));
    return text;
}

QString Location::withIds(const QString &pattern, const QStringList &ids)
{
    const auto mismatch = [&] {
        return std::invalid_argument(
            QStringLiteral("%1 ids for the location pattern %2").arg(ids.size()).arg(pattern).toStdString());
    };
    QStringList segments = pattern.split(QLatin1Char('/'));
    qsizetype next = 0;
    for (QString &segment : segments) {
        if (!segment.startsWith(QLatin1Char(':')))
            continue;
        // Ids are used left to right; running out before the last parameter segment, or having
        // some left over, both throw.
        if (next == ids.size())
            throw mismatch();
        segment = encode(ids.at(next++));
    }
    if (next != ids.size())
        throw mismatch();
    return segments.join(QLatin1Char('/'));
}

QString Location::toString() const
{
    return queryText.isEmpty() ? path : path + QLatin1Char('?') + queryText;
}

QStringList Location::segments() const
{
    if (path == QLatin1String("/"))
        return {};
    return path.mid(1).split(QLatin1Char('/'));
}
