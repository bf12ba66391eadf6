#pragma once

#include "core/services/StorageInterfacer.h"

#include <QSettings>

#include <memory>

// The fallback when the encrypted store is unavailable: entries go to the
// preferences store under "secure_" + key. The access and refresh tokens
// never reach that file: they live in memory only, shared by every instance
// of the process, so a fallback sign-in lasts one run.
class SharedPrefsStorageImpl : public StorageInterfacer
{
public:
    // settingsFile: an INI file to use instead of the application's
    // preferences (tests).
    explicit SharedPrefsStorageImpl(QString settingsFile = {});
    ~SharedPrefsStorageImpl() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<> write(QString key, QString value) override;
    QCoro::Task<> deleteKey(QString key) override;

    static bool isMemoryOnly(const QString &key);

private:
    QSettings &_preferences();
    void sync();

    QString m_settingsFile;
    std::unique_ptr<QSettings> m_preferences;
};
