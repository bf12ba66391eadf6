#pragma once

#include "core/utils/Exceptions.h"

#include <exception>

// A failure of CustomerService: its message is the operation's prefix and the
// client's user text (or the kept-write text alone). The client's failure
// stays reachable, so a form can tell a refusal from an unknown outcome.
class CustomerFailure : public AppException
{
public:
    CustomerFailure(QString message, const TransportFailure &cause);

    bool isKeptWrite() const override { return m_cause.queuedOffline(); }
    const TransportFailure &cause() const { return m_cause; }

    // The client's failure behind a CustomerFailure; any other failure as it is.
    static std::exception_ptr causeOf(std::exception_ptr error);

private:
    TransportFailure m_cause;
};
