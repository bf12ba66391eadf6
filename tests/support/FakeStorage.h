#pragma once

#include "core/services/StorageInterfacer.h"

#include <QMap>
#include <QStringList>

#include <chrono>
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
    // When set, every call takes effect and answers only this long after it
    // was made, on a later turn of the event loop, as the system keychain
    // does; calls made meanwhile keep their order.
    std::optional<std::chrono::milliseconds> answerDelay;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;

private:
    QCoro::Task<> answerLater();
};
