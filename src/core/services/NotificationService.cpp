/*
 * Keeps the list of app notifications in memory, newest first and capped at maxNotifications, and
 * saves it as one JSON array string in QSettings under storageKey. Each public operation first
 * loads the stored list once, then changes the list in memory. It then emits notificationStream
 * with the whole list and saves. After dispose, changes still apply and are saved, but nothing is
 * emitted. When no preferences were given, a default QSettings is created on first use.
 */
#include "core/services/NotificationService.h"

#include "core/utils/Clock.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

const QString &key()
{
    static const QString name = QString::fromLatin1(NotificationService::storageKey);
    return name;
}

} // namespace

NotificationService::NotificationService(std::shared_ptr<QSettings> preferences, QObject *parent)
    : QObject(parent), m_preferences(std::move(preferences))
{
}

NotificationService::~NotificationService()
{
    dispose();
}

QCoro::Task<> NotificationService::initialize()
{
    _ensureLoaded();
    co_return;
}

QCoro::Task<> NotificationService::addNotification(AppNotification notification)
{
    _ensureLoaded();
    // New entries go to the front, so at the cap the oldest entry, which is last, is dropped.
    m_notifications.prepend(std::move(notification));
    if (m_notifications.size() > maxNotifications)
        m_notifications.resize(maxNotifications);
    _publish();
    _saveNotifications();
    co_return;
}

QCoro::Task<> NotificationService::notifySale(QString invoiceNumber, QString customerName, double amount)
{
    // An empty customer name is shown as "Walk-in Customer".
    const QString customer = customerName.isEmpty() ? QStringLiteral("Walk-in Customer") : customerName;
    AppNotification notification;
    // The id is the current time in milliseconds.
    notification.id = QString::number(Clock::nowMs());
    notification.type = NotificationType::sale;
    notification.priority = NotificationPriority::normal;
    notification.title = QStringLiteral("New Sale Completed");
    // The amount is rounded to a whole number in the message, e.g. 15000.6 shows as "UGX 15001".
    // The metadata keeps the unrounded value.
    notification.message = QStringLiteral("Sale %1 for %2 - UGX %3")
                               .arg(invoiceNumber, customer, QString::number(std::llround(amount)));
    notification.createdAt = Clock::now();
    notification.isRead = false;
    notification.actionRoute = QStringLiteral("/sale/history");
    notification.metadata = Json{{"invoice_number", json::toStd(invoiceNumber)}, {"amount", amount}};
    co_await addNotification(std::move(notification));
}

QCoro::Task<> NotificationService::markAsRead(QString id)
{
    _ensureLoaded();
    const auto found = std::find_if(m_notifications.begin(), m_notifications.end(),
                                    [&](const AppNotification &n) { return n.id == id; });
    // For an unknown id, nothing is emitted or saved.
    if (found == m_notifications.end())
        co_return;
    *found = found->copyWith(true);
    _publish();
    _saveNotifications();
}

QCoro::Task<> NotificationService::markAllAsRead()
{
    _ensureLoaded();
    for (AppNotification &notification : m_notifications) {
        if (!notification.isRead)
            notification = notification.copyWith(true);
    }
    _publish();
    _saveNotifications();
    co_return;
}

QCoro::Task<> NotificationService::deleteNotification(QString id)
{
    _ensureLoaded();
    // Removes every entry with this id. The list is emitted and saved even when nothing matched.
    m_notifications.removeIf([&](const AppNotification &n) { return n.id == id; });
    _publish();
    _saveNotifications();
    co_return;
}

QCoro::Task<> NotificationService::clearAll()
{
    _ensureLoaded();
    m_notifications.clear();
    _publish();
    _saveNotifications();
    co_return;
}

void NotificationService::dispose()
{
    // Only stops the emissions; the stored list and later saves are unaffected.
    m_disposed = true;
}

void NotificationService::_ensureLoaded()
{
    if (m_loaded)
        return;
    // The flag is set before loading, so a failed load is not retried and the next save overwrites
    // the unreadable entry.
    m_loaded = true;
    _loadNotifications();
}

void NotificationService::_loadNotifications()
{
    try {
        const QVariant stored = _preferences().value(key());
        // With nothing stored, the list stays empty.
        if (!stored.isValid())
            return;
        const Json array = Json::parse(stored.toString().toStdString());
        if (!array.is_array())
            return;
        // The list is cleared before parsing, so an element that fails in fromJson leaves it empty
        // and nothing is published.
        m_notifications.clear();
        QList<AppNotification> loaded;
        for (const Json &element : array)
            loaded.append(AppNotification::fromJson(element));
        // Sorted newest first. A stable sort keeps entries with equal times in their stored order.
        std::stable_sort(loaded.begin(), loaded.end(), [](const AppNotification &a, const AppNotification &b) {
            return a.createdAt > b.createdAt;
        });
        m_notifications = std::move(loaded);
        _publish();
    } catch (...) {
        // An unreadable history is dropped quietly; the screen shows what is in memory.
    }
}

void NotificationService::_saveNotifications()
{
    try {
        Json array = Json::array();
        for (const AppNotification &notification : std::as_const(m_notifications))
            array.push_back(notification.toJson());
        QSettings &preferences = _preferences();
        preferences.setValue(key(), QString::fromStdString(array.dump()));
        preferences.sync();
    } catch (...) {
        // Saving is best effort; the list in memory stays as it is.
    }
}

void NotificationService::_publish()
{
    // After dispose, changes are still kept and saved but not announced.
    if (!m_disposed)
        Q_EMIT notificationStream(m_notifications);
}

QSettings &NotificationService::_preferences()
{
    // Preferences are created here when none were given to the constructor.
    if (!m_preferences)
        m_preferences = std::make_shared<QSettings>();
    return *m_preferences;
}
