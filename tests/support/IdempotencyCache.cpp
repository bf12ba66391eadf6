/*
 * Replies live in one hash under a single slot string built from method, path and key, with a
 * per-path key set for counting.
 */
#include "IdempotencyCache.h"

QString IdempotencyCache::slot(const QString &method, const QString &path, const QString &key)
{
    // For example ("post", "/orders/", "k1") gives "POST /orders/ k1", so the method's case does
    // not split entries.
    return method.toUpper() + QLatin1Char(' ') + path + QLatin1Char(' ') + key;
}

const BackendReply *IdempotencyCache::find(const QString &method, const QString &path, const QString &key) const
{
    const auto it = m_replies.constFind(slot(method, path, key));
    return it == m_replies.constEnd() ? nullptr : &it.value();
}

void IdempotencyCache::remember(const QString &method, const QString &path, const QString &key, BackendReply reply)
{
    // Delay and silence are cleared so a replay answers at once, even when the first reply was
    // scripted slow or unanswered.
    reply.delayMs = 0;
    reply.noAnswer = false;
    m_replies.insert(slot(method, path, key), std::move(reply));
    // A set, so one key used on a path with two methods counts once.
    m_keysByPath[path].insert(key);
}

int IdempotencyCache::keyCount(const QString &path) const
{
    return int(m_keysByPath.value(path).size());
}

void IdempotencyCache::clear()
{
    m_replies.clear();
    m_keysByPath.clear();
}
