#pragma once

#include "core/services/StorageInterfacer.h"

// The operating system's encrypted per-user store (QtKeychain), under the
// same keys. Each call is one keychain job.
class PlatformSecureStorageImpl : public StorageInterfacer
{
public:
    // service: the name the entries are filed under; the application name by default.
    explicit PlatformSecureStorageImpl(QString service = {});

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;

    // Writes, reads back and deletes a probe entry. False when the store
    // answers that it has no usable back end (no Secret Service, no keychain).
    QCoro::Task<bool> probe();

    // QtKeychain loads the Secret Service library on its first job, on the
    // UI thread. Start-up loads it on a worker while the window is built,
    // taking that off the way to the first read. Nothing when it is missing.
    static void preloadBackend();

private:
    QString m_service;
};
