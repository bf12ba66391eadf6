#pragma once

#include "core/utils/Exceptions.h"

#include <exception>

// A failure of a cash-book operation: its message is the operation's prefix
// and the detail ("Failed to fetch cashflows: Not found."), its text form
// "Exception: " and the message. A write the offline queue kept reads as the
// kept text alone. The failure behind it stays reachable for RetryKey.
class CashflowFailure : public AppException
{
public:
    CashflowFailure(QString message, std::exception_ptr cause, bool keptWrite = false)
        : AppException(std::move(message)), m_cause(std::move(cause)), m_keptWrite(keptWrite)
    {
    }

    bool isKeptWrite() const override { return m_keptWrite; }
    std::exception_ptr cause() const { return m_cause; }

    // The failure behind a CashflowFailure; any other failure as it is.
    static std::exception_ptr causeOf(std::exception_ptr error);

private:
    std::exception_ptr m_cause;
    bool m_keptWrite = false;
};
