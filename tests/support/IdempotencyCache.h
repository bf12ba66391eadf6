#pragma once

#include "BackendReply.h"

#include <QHash>
#include <QSet>
#include <QString>

// The first successful reply to each write, by method, path and
// "Idempotency-Key", so a repeated key gets that reply again and creates
// nothing new.
class IdempotencyCache
{
public:
    const BackendReply *find(const QString &method, const QString &path, const QString &key) const;
    void remember(const QString &method, const QString &path, const QString &key, BackendReply reply);
    // Distinct keys accepted on a path (any method).
    int keyCount(const QString &path) const;
    void clear();

private:
    static QString slot(const QString &method, const QString &path, const QString &key);

    QHash<QString, BackendReply> m_replies;
    QHash<QString, QSet<QString>> m_keysByPath;
};
