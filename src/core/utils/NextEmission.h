#pragma once

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <functional>
#include <memory>

// Awaits the next emission of an object's signal (its arguments are not kept).
// Unlike qCoro(object, signal) of the QCoro version in use, a signal emitted
// again before the waiting coroutine has resumed is harmless: QCoro's queued
// call for it would run on its freed awaiter. Here every queued call shares
// the wait's state and only the first resumes. When the object is destroyed
// before the wait begins, it does not suspend.
class NextEmission
{
public:
    template<class T, class Signal>
    NextEmission(T *object, Signal signal) : m_object(object)
    {
        m_connect = [object, signal](const std::shared_ptr<State> &state) {
            return QObject::connect(
                object, signal, object,
                [state](auto &&...) {
                    if (state->resumed)
                        return;
                    state->resumed = true;
                    QObject::disconnect(state->connection);
                    state->waiting.resume();
                },
                Qt::QueuedConnection);
        };
    }

    bool await_ready() const noexcept { return m_object.isNull(); }

    void await_suspend(std::coroutine_handle<> waiting)
    {
        auto state = std::make_shared<State>();
        state->waiting = waiting;
        state->connection = m_connect(state);
    }

    void await_resume() const noexcept {}

private:
    struct State
    {
        std::coroutine_handle<> waiting;
        QMetaObject::Connection connection;
        bool resumed = false;
    };

    QPointer<QObject> m_object;
    std::function<QMetaObject::Connection(const std::shared_ptr<State> &)> m_connect;
};
