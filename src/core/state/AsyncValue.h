#pragma once

#include <exception>
#include <optional>
#include <stdexcept>

// The value of an asynchronous resource: loading, data or error. While a
// reload runs the previous data (isRefreshing) and the previous error
// (isRetrying) stay readable, so a screen can keep its last view until the
// answer comes.
template<class T>
class AsyncValue
{
public:
    enum class Status { Loading, Data, Error };

    static AsyncValue loading(std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_status = Status::Loading;
        v.m_value = std::move(previous);
        return v;
    }
    // This value while it is fetched again: loading, its data and error kept.
    AsyncValue reloading() const
    {
        AsyncValue v = *this;
        v.m_status = Status::Loading;
        return v;
    }
    static AsyncValue data(T value)
    {
        AsyncValue v;
        v.m_status = Status::Data;
        v.m_value = std::move(value);
        return v;
    }
    static AsyncValue error(std::exception_ptr error, std::optional<T> previous = std::nullopt)
    {
        AsyncValue v;
        v.m_status = Status::Error;
        v.m_error = std::move(error);
        v.m_value = std::move(previous);
        return v;
    }

    Status status() const { return m_status; }
    bool isLoading() const { return m_status == Status::Loading; }
    bool hasError() const { return m_status == Status::Error; }
    bool hasValue() const { return m_value.has_value(); }
    // Loading while an earlier value is still shown.
    bool isRefreshing() const { return isLoading() && hasValue(); }
    // Loading while an earlier error is still shown.
    bool isRetrying() const { return isLoading() && m_error != nullptr; }

    const T &value() const
    {
        if (!m_value)
            throw std::logic_error("AsyncValue holds no value");
        return *m_value;
    }
    const std::optional<T> &valueOrNull() const { return m_value; }
    // The error of the error state, or while loading the one kept from before.
    std::exception_ptr error() const { return m_error; }

private:
    AsyncValue() = default;
    Status m_status = Status::Loading;
    std::optional<T> m_value;
    std::exception_ptr m_error;
};
