#pragma once

#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QWidget>

#include <memory>

class AuthNotifier;
class ProviderContainer;
class QSettings;
class QVBoxLayout;
class ToggleSwitch;

// "Settings": the signed-in shop and user, four on/off preferences kept in
// the preferences store (a key never written counts as on; each change is
// written at once, unawaited) and the version built.
class DesktopSettingsScreen : public QWidget
{
    Q_OBJECT
public:
    // The four preference keys, in page order.
    static const QStringList &preferenceKeys();

    // preferences: the application's when nullptr.
    explicit DesktopSettingsScreen(ProviderContainer &container, std::shared_ptr<QSettings> preferences = nullptr,
                                   QWidget *parent = nullptr);

    // The switch of a preference key.
    ToggleSwitch *preferenceSwitch(const QString &key) const { return m_switches.value(key); }
    // The value text of an information row ("Store Name", "App Version"...).
    QString infoValue(const QString &title) const;

private:
    QWidget *_buildSectionCard(const QString &title, const QList<QWidget *> &rows, QVBoxLayout **rowsLayout = nullptr);
    QWidget *_buildSwitchTile(const QString &icon, const QString &title, const QString &subtitle, const QString &key);
    QWidget *_buildInfoTile(const QString &icon, const QString &title, const QString &value);
    void _showBusinessInformation();
    void _loadPreferences();
    QCoro::Task<> _savePreference(QString key, bool value);

    AuthNotifier &m_auth;
    std::shared_ptr<QSettings> m_preferences;
    QMap<QString, ToggleSwitch *> m_switches;
    QVBoxLayout *m_businessRows = nullptr;
};
