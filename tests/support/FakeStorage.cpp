#include "support/FakeStorage.h"

#include "core/utils/Exceptions.h"

QCoro::Task<std::optional<QString>> FakeStorage::read(QString key)
{
    journal << QStringLiteral("read ") + key;
    if (failure)
        throw AppException(*failure);
    const auto it = entries.constFind(key);
    co_return it == entries.cend() ? std::nullopt : std::optional<QString>(*it);
}

QCoro::Task<> FakeStorage::write(QString key, QString value)
{
    journal << QStringLiteral("write ") + key;
    if (failure)
        throw AppException(*failure);
    entries.insert(key, value);
    co_return;
}

QCoro::Task<> FakeStorage::deleteKey(QString key)
{
    journal << QStringLiteral("delete ") + key;
    if (failure)
        throw AppException(*failure);
    entries.remove(key);
    co_return;
}
