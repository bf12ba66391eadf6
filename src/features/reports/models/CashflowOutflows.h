#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// The money that went out, by purpose.
struct CashflowOutflows
{
    double expenses = 0.0;
    double purchases = 0.0; // supplier orders and purchases together
    double refunds = 0.0;

    double total() const { return expenses + purchases + refunds; }
    static CashflowOutflows fromJson(const Json &json);
};

} // namespace reports
