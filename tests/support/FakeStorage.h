#pragma once

#include "core/services/StorageInterfacer.h"

#include <QMap>
#include <QStringList>

#include <optional>

// An in-memory secure-store back end that journals each call ("read key",
// "write key", "delete key"; never the value) and fails on demand.
class FakeStorage : public StorageInterfacer
{
public:
    QMap<QString, QString> entries;
    QStringList journal;
    // When set, every call throws AppException with this message.
    std::optional<QString> failure;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;
};
