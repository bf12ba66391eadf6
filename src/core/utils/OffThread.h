#pragma once

#include <QCoroTask>
#include <QList>

#include <functional>
#include <optional>

// Work that would keep the UI thread from painting: reading thousands of
// records, or freeing them.
namespace OffThread {

// Lists at least this long are freed on a worker when replaced.
inline constexpr qsizetype releaseCount = 1000;

// Runs work on a worker thread of the global pool; an exception it throws is
// rethrown here, on the awaiting thread.
QCoro::Task<> run(std::function<void()> work);

// Reads source on a worker thread and frees it there: only the result comes
// back. An exception read throws is rethrown here.
template<class Result, class Source>
QCoro::Task<Result> readAndFree(Source source, std::function<Result(const Source &)> read)
{
    std::optional<Result> result;
    const std::function<void()> work = [&source, &result, &read] {
        const Source held = std::move(source); // freed on the worker, even when reading fails
        result = read(held);
    };
    co_await run(work);
    co_return std::move(*result);
}

// Starts work on a worker thread of the global pool, without waiting for it.
void start(std::function<void()> work);

// Starts work on a worker when called on the application's thread while the
// pool exists; false (nothing started) anywhere else.
bool startFromUiThread(std::function<void()> work);

// Deletes a value of `count` records on a worker when it is long and this is
// the application's thread; else here.
template<class T>
void deleteLong(T *value, qsizetype count)
{
    if (count < releaseCount || !startFromUiThread([value] { delete value; }))
        delete value;
}

// Frees a replaced list on a worker when it is long and this is its last
// holder; any other value is freed here, on return.
template<class Value>
void releaseReplaced(Value)
{
}

template<class T>
void releaseReplaced(QList<T> list)
{
    if (list.size() < releaseCount || !list.isDetached())
        return;
    // A plain pointer: a shared one could lose its last owner on either thread.
    auto *held = new QList<T>(std::move(list));
    start([held] { delete held; });
}

} // namespace OffThread
