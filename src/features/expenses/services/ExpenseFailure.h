#pragma once

#include "core/utils/Exceptions.h"

#include <exception>

// A failure of the backend client as the expense screens show it: its text
// is the message alone ("Connection timeout", a reply's "detail", "Request
// failed with status: 500", or the kept-write text). The client's failure
// stays reachable, so a form can tell a refusal from an unknown outcome.
class ExpenseFailure : public AppException
{
public:
    explicit ExpenseFailure(const TransportFailure &cause);

    QString toString() const override { return message(); }
    bool isKeptWrite() const override { return m_cause.queuedOffline(); }
    const TransportFailure &cause() const { return m_cause; }

    // The client's failure behind an ExpenseFailure; any other failure as it is.
    static std::exception_ptr causeOf(std::exception_ptr error);

private:
    TransportFailure m_cause;
};
