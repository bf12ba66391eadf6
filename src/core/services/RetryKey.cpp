#include "core/services/RetryKey.h"

#include "core/utils/Exceptions.h"

#include <QUuid>

QString RetryKey::key()
{
    if (!m_key)
        m_key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return *m_key;
}

void RetryKey::succeeded()
{
    m_key.reset();
}

void RetryKey::failed(const std::exception &error)
{
    if (!outcomeUnknown(error))
        m_key.reset();
}

void RetryKey::failed(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &failure) {
        failed(failure);
    } catch (...) {
        // Not a failure of ours: whether the write went out is unknown.
    }
}

bool RetryKey::outcomeUnknown(const std::exception &error)
{
    const auto *app = dynamic_cast<const AppException *>(&error);
    if (app && app->isKeptWrite())
        return false; // the queued copy carries the key; the form has closed
    const auto *transport = dynamic_cast<const TransportFailure *>(&error);
    if (!transport)
        return true; // a reply that could not be read, or a failure after the send
    const std::optional<int> status = transport->statusCode();
    if (!status)
        return true; // no reply: a time-out, a lost connection
    return *status < 400 || *status >= 500;
}
