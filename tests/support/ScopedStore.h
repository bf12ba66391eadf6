#pragma once

#include "core/database/DatabaseHelper.h"
#include "core/utils/Clock.h"

#include <QDir>
#include <QTemporaryDir>

// Points the local store at a fresh folder under a temporary root and puts
// a manual clock in place; both are undone on destruction.
class ScopedStore
{
public:
    explicit ScopedStore(const QDateTime &now = QDateTime(QDate(2024, 3, 10), QTime(12, 0)))
        : m_clock(std::make_shared<ManualClock>(now))
    {
        DatabaseHelper::instance().closeDatabase();
        DatabaseHelper::setStorageDirectory(directory());
        Clock::setInstance(m_clock);
    }

    ~ScopedStore()
    {
        DatabaseHelper::instance().closeDatabase();
        DatabaseHelper::setStorageDirectory({});
        DatabaseHelper::setFileSizeProbe(nullptr);
        Clock::setInstance(nullptr);
    }

    ScopedStore(const ScopedStore &) = delete;
    ScopedStore &operator=(const ScopedStore &) = delete;

    // The root that holds the store's folder and nothing else.
    QString root() const { return m_root.path(); }
    QString directory() const { return QDir(m_root.path()).filePath(QStringLiteral("store")); }
    QString filePath(const QString &name) const { return QDir(directory()).filePath(name); }
    ManualClock &clock() { return *m_clock; }

private:
    QTemporaryDir m_root;
    std::shared_ptr<ManualClock> m_clock;
};
