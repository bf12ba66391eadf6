/*
 * Lookup helpers over a recorded request's raw headers, decoded query and body; each one scans its
 * list in order, so when a name repeats the first match wins.
 */
#include "RecordedRequest.h"

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

std::optional<QString> RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &[itemKey, value] : query) {
        if (itemKey == key)
            return value;
    }
    return std::nullopt;
}

QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &entry : query)
        keys << entry.first;
    return keys;
}

Json RecordedRequest::json() const
{
    return json::parse(body).value_or(Json());
}

QString RecordedRequest::bearerToken() const
{
    const QByteArray value = header("Authorization");
    // The scheme must match exactly, with its case and a single space; the text after the
    // seven-character prefix is trimmed.
    if (!value.startsWith("Bearer "))
        return {};
    return QString::fromUtf8(value.mid(7)).trimmed();
}
