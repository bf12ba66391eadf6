#pragma once

#include <QCoroSignal>
#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace task_timeout_detail {

// Settles once: when the awaited task ends or when the time is up.
class Race : public QObject
{
    Q_OBJECT
public:
    bool isSettled() const { return m_settled; }
    void settle()
    {
        if (m_settled)
            return;
        m_settled = true;
        Q_EMIT settled();
    }

Q_SIGNALS:
    void settled();

private:
    bool m_settled = false;
};

template<class T>
struct Outcome
{
    bool finished = false;
    std::optional<T> value;
    std::exception_ptr error;
};

template<class T>
QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<Race> race, std::shared_ptr<Outcome<T>> outcome)
{
    try {
        outcome->value.emplace(co_await std::move(task));
    } catch (...) {
        outcome->error = std::current_exception();
    }
    outcome->finished = true;
    race->settle();
}

} // namespace task_timeout_detail

// Awaits task for at most limit: its value, its failure rethrown, or
// nullopt when the time ran out first. A task left behind runs on to its
// end and its result is dropped.
template<class T>
QCoro::Task<std::optional<T>> withTimeout(QCoro::Task<T> task, std::chrono::milliseconds limit)
{
    using namespace task_timeout_detail;
    auto race = std::make_shared<Race>();
    auto outcome = std::make_shared<Outcome<T>>();
    auto running = run<T>(std::move(task), race, outcome);
    Q_UNUSED(running);
    if (!race->isSettled()) {
        QTimer::singleShot(limit, race.get(), [r = race.get()] { r->settle(); });
        co_await qCoro(race.get(), &Race::settled);
    }
    if (!outcome->finished)
        co_return std::nullopt;
    if (outcome->error)
        std::rethrow_exception(outcome->error);
    co_return std::move(outcome->value);
}
