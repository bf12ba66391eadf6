#pragma once

#include "core/utils/Exceptions.h"

#include <exception>

// A failure of the return service: its text is the operation's prefix
// ("Failed to fetch returns: ") and the user text of the failure caught. The
// caught failure stays reachable, so a screen can tell a write the offline
// queue kept, or one whose outcome is unknown, from a refusal.
class SaleReturnFailure : public AppException
{
public:
    SaleReturnFailure(const QString &prefix, std::exception_ptr cause);

    bool isKeptWrite() const override { return m_keptWrite; }
    std::exception_ptr cause() const { return m_cause; }

    // The failure behind a SaleReturnFailure; any other failure as it is.
    static std::exception_ptr causeOf(std::exception_ptr error);

private:
    std::exception_ptr m_cause;
    bool m_keptWrite = false;
};
