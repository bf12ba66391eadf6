#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// A key-value back end of text values. Failures of the back end are thrown
// to the caller.
class StorageInterfacer
{
public:
    virtual ~StorageInterfacer() = default;

    // The value, or nullopt when the key is absent.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    virtual QCoro::Task<> write(QString key, QString value) = 0;
    // Deleting an absent key is no failure.
    virtual QCoro::Task<> deleteKey(QString key) = 0;
};
