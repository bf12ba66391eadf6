/*
 * In-memory keychain double: each operation journals its name and key, waits out answerDelay if
 * set, then throws the scripted failure or applies itself to entries.
 */
#include "support/FakeStorage.h"

#include "core/utils/Exceptions.h"

#include <QCoroTimer>

QCoro::Task<> FakeStorage::answerLater()
{
    if (answerDelay)
        co_await QCoro::sleepFor(*answerDelay);
}

QCoro::Task<std::optional<QString>> FakeStorage::read(QString key)
{
    journal << QStringLiteral("read ") + key;
    co_await answerLater();
    // Checked after the delay and after journaling, so a failing call is still recorded and still
    // takes its full delay.
    if (failure)
        throw AppException(*failure);
    const auto it = entries.constFind(key);
    co_return it == entries.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> FakeStorage::write(QString key, QString value)
{
    journal << QStringLiteral("write ") + key;
    co_await answerLater();
    if (failure)
        throw AppException(*failure);
    entries.insert(key, value);
}

QCoro::Task<> FakeStorage::deleteKey(QString key)
{
    journal << QStringLiteral("delete ") + key;
    co_await answerLater();
    if (failure)
        throw AppException(*failure);
    entries.remove(key);
}
