/*
 * Stores entries in a QSettings file under a "secure_" prefix, except the two token keys, which go
 * to a process-wide in-memory table. The QSettings object is made on first use and synced after
 * each write or removal, so a file that cannot be written fails that call.
 */
#include "core/services/SharedPrefsStorageImpl.h"

#include "core/services/SecureStorageService.h"
#include "core/utils/Exceptions.h"

#include <QHash>

namespace {

QString prefixed(const QString &key)
{
    return QStringLiteral("secure_") + key;
}

QHash<QString, QString> &memoryEntries()
{
    // There is one table for the process, so an instance made later reads tokens that another
    // instance wrote.
    static QHash<QString, QString> entries;
    return entries;
}

} // namespace

SharedPrefsStorageImpl::SharedPrefsStorageImpl(QString settingsFile) : m_settingsFile(std::move(settingsFile)) {}

SharedPrefsStorageImpl::~SharedPrefsStorageImpl() = default;

bool SharedPrefsStorageImpl::isMemoryOnly(const QString &key)
{
    return key == QLatin1String(StorageKeys::accessToken) || key == QLatin1String(StorageKeys::refreshToken);
}

QSettings &SharedPrefsStorageImpl::_preferences()
{
    if (!m_preferences) {
        // An empty name uses the application's default QSettings location; any other name is an
        // INI file at that path.
        m_preferences = m_settingsFile.isEmpty() ? std::make_unique<QSettings>()
                                                 : std::make_unique<QSettings>(m_settingsFile, QSettings::IniFormat);
    }
    return *m_preferences;
}

void SharedPrefsStorageImpl::sync()
{
    QSettings &preferences = _preferences();
    preferences.sync();
    // Checked after each sync, so a failing write or delete throws to its caller.
    if (preferences.status() == QSettings::AccessError)
        throw AppException(QStringLiteral("Could not write the preferences file: ") + preferences.fileName());
}

QCoro::Task<std::optional<QString>> SharedPrefsStorageImpl::read(QString key)
{
    if (isMemoryOnly(key)) {
        const auto it = memoryEntries().constFind(key);
        co_return it == memoryEntries().cend() ? std::nullopt : std::optional<QString>(*it);
    }
    const QVariant value = _preferences().value(prefixed(key));
    // An absent key gives an invalid QVariant and so nullopt. "user_data" is looked up as
    // "secure_user_data".
    co_return value.isValid() ? std::optional<QString>(value.toString()) : std::nullopt;
}

QCoro::Task<> SharedPrefsStorageImpl::write(QString key, QString value)
{
    if (isMemoryOnly(key)) {
        memoryEntries().insert(key, value);
        co_return;
    }
    _preferences().setValue(prefixed(key), value);
    sync();
}

QCoro::Task<> SharedPrefsStorageImpl::deleteKey(QString key)
{
    if (isMemoryOnly(key)) {
        memoryEntries().remove(key);
        co_return;
    }
    _preferences().remove(prefixed(key));
    sync();
}
