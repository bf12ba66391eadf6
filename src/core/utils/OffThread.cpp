/*
 * Moves work onto the global thread pool in three ways. run awaits the work and carries any
 * exception back to the awaiting coroutine. start fires and forgets. startFromUiThread does the
 * same as start, but only when called on the application's thread.
 */
#include "core/utils/OffThread.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace OffThread {

QCoro::Task<> run(std::function<void()> work)
{
    // Named before awaiting: GCC 12 frees a temporary future twice.
    const QFuture<std::exception_ptr> running = QtConcurrent::run([work] {
        // Catching on the worker and returning the exception_ptr as the future's value lets the
        // awaiter rethrow the original exception, whatever its type.
        try {
            work();
            return std::exception_ptr();
        } catch (...) {
            return std::current_exception();
        }
    });
    const std::exception_ptr failure = co_await running;
    if (failure)
        std::rethrow_exception(failure);
}

void start(std::function<void()> work)
{
    QThreadPool::globalInstance()->start(std::move(work));
}

bool startFromUiThread(std::function<void()> work)
{
    const QCoreApplication *app = QCoreApplication::instance();
    QThreadPool *pool = QThreadPool::globalInstance();
    // With no application or pool, or when called from another thread, nothing is started and the
    // caller learns this from false.
    if (!app || !pool || QThread::currentThread() != app->thread())
        return false;
    pool->start(std::move(work));
    return true;
}

} // namespace OffThread
