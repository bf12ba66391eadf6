#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <memory>
#include <utility>

// A value that notes the threads it is freed on, standing in for records or
// a reply whose freeing a test follows. A moved-from probe notes nothing.
class ThreadProbe
{
public:
    class Log
    {
    public:
        void note()
        {
            const QMutexLocker lock(&m_mutex);
            m_threads.insert(QThread::currentThread());
            ++m_freed;
            if (QThread::currentThread() == m_thread)
                ++m_freedOnCreator;
        }
        QSet<QThread *> threads() const
        {
            const QMutexLocker lock(&m_mutex);
            return m_threads;
        }
        int freed() const
        {
            const QMutexLocker lock(&m_mutex);
            return m_freed;
        }
        bool freedOnlyOffThe(QThread *thread) const { return freed() > 0 && !threads().contains(thread); }
        // How many were freed on the thread that made the log.
        int freedOnCreator() const
        {
            const QMutexLocker lock(&m_mutex);
            return m_freedOnCreator;
        }

    private:
        mutable QMutex m_mutex;
        QSet<QThread *> m_threads;
        int m_freed = 0;
        int m_freedOnCreator = 0;
        QThread *const m_thread = QThread::currentThread();
    };

    explicit ThreadProbe(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    ThreadProbe(const ThreadProbe &) = default;
    ThreadProbe(ThreadProbe &&other) noexcept : m_log(std::exchange(other.m_log, nullptr)) {}
    ThreadProbe &operator=(ThreadProbe other) noexcept
    {
        note();
        m_log = std::exchange(other.m_log, nullptr);
        return *this;
    }
    ~ThreadProbe() { note(); }

private:
    void note()
    {
        if (m_log)
            m_log->note();
    }

    std::shared_ptr<Log> m_log;
};
