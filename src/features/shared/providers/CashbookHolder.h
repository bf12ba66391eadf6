#pragma once

#include "core/state/AsyncValue.h"
#include "core/state/ProviderHolder.h"
#include "core/utils/Exceptions.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

// What the two cash-book holders share: one asynchronous list, loads of which
// only the latest started one sets the state (an older one that ends later,
// a write's reload included, is dropped), and the outcome of the last write.
// A write the offline queue kept is no error: the list stays until the
// replay, and lastWriteFailure() tells the screen it was kept.
template<class T>
class CashbookHolder : public ProviderHolder
{
public:
    using State = AsyncValue<QList<T>>;

    const State &state() const { return m_state; }
    // The failure of the last write, or null after a success.
    std::exception_ptr lastWriteFailure() const { return m_lastWriteFailure; }

protected:
    explicit CashbookHolder(QObject *parent = nullptr) : ProviderHolder(parent), m_state(State::loading()) {}

    // Sets the state to loading, then to the fetched list or the failure.
    // Never raises.
    QCoro::Task<> _load(std::function<QCoro::Task<QList<T>>()> fetch)
    {
        QPointer<CashbookHolder> self(this);
        const quint64 generation = ++m_generation;
        _setState(State::loading());
        try {
            QList<T> items = co_await fetch();
            if (self && generation == m_generation)
                _setState(State::data(std::move(items)));
        } catch (...) {
            if (self && generation == m_generation)
                _setState(State::error(std::current_exception()));
        }
    }

    void _writeSucceeded() { m_lastWriteFailure = nullptr; }

    void _writeFailed(std::exception_ptr error)
    {
        m_lastWriteFailure = error;
        if (isKeptWrite(error))
            return;
        ++m_generation; // a load still running must not hide the failure
        _setState(State::error(error));
    }

    static bool isKeptWrite(std::exception_ptr error)
    {
        try {
            if (error)
                std::rethrow_exception(error);
        } catch (const AppException &failure) {
            return failure.isKeptWrite();
        } catch (...) {
        }
        return false;
    }

private:
    void _setState(State next)
    {
        m_state = std::move(next);
        Q_EMIT changed();
    }

    State m_state;
    quint64 m_generation = 0;
    std::exception_ptr m_lastWriteFailure;
};
