#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "core/utils/OffThread.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QPointer>

#include <functional>

// A holder of an asynchronous value fetched by a task: it fetches on
// creation and again on invalidate(); only the latest fetch may settle.
template<class T>
class AsyncNotifier : public ProviderHolder
{
public:
    using Fetch = std::function<QCoro::Task<T>()>;

    explicit AsyncNotifier(Fetch fetch, QObject *parent = nullptr)
        : ProviderHolder(parent), m_fetch(std::move(fetch)), m_value(AsyncValue<T>::loading())
    {
        startFetch();
    }

    const AsyncValue<T> &value() const { return m_value; }

    void invalidate() override { startFetch(); }

    // Waits for the running fetch to settle and gives its value (or throws its error).
    QCoro::Task<T> future()
    {
        QPointer<AsyncNotifier> self(this);
        while (self && m_value.isLoading())
            co_await qCoro(this, &ProviderHolder::changed);
        if (!self)
            throw std::runtime_error("state holder was disposed");
        if (m_value.hasError())
            std::rethrow_exception(m_value.error());
        co_return m_value.value();
    }

private:
    void startFetch()
    {
        m_value = m_value.reloading();
        Q_EMIT changed();
        run(++m_generation);
    }

    QCoro::Task<> run(quint64 generation)
    {
        QPointer<AsyncNotifier> self(this);
        std::optional<T> result;
        std::exception_ptr failure;
        try {
            result = co_await m_fetch();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || generation != m_generation)
            co_return; // disposed, or a newer fetch owns the value
        std::optional<T> replaced = m_value.valueOrNull();
        m_value = failure ? AsyncValue<T>::error(failure, m_value.valueOrNull())
                          : AsyncValue<T>::data(std::move(*result));
        Q_EMIT changed();
        if (replaced)
            OffThread::releaseReplaced(std::move(*replaced));
    }

    Fetch m_fetch;
    AsyncValue<T> m_value;
    quint64 m_generation = 0;
};
