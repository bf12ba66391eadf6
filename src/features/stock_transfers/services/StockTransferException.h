#pragma once

#include "core/utils/Exceptions.h"

#include <exception>

// A failure of the stock-transfer client: its text form is "Exception: "
// and the message the client made. The failure behind it stays reachable,
// so a form can tell a refusal from an unknown outcome (RetryKey), and a
// write the offline queue kept still reads as kept.
class StockTransferException : public AppException
{
public:
    StockTransferException(QString message, std::exception_ptr cause);

    bool isKeptWrite() const override { return m_keptWrite; }
    std::exception_ptr cause() const { return m_cause; }

    // The failure behind a StockTransferException; any other failure as it is.
    static std::exception_ptr causeOf(std::exception_ptr error);

private:
    std::exception_ptr m_cause;
    bool m_keptWrite = false;
};
