#pragma once

#include "core/utils/Json.h"

#include <QString>

namespace reports {

// The money that came in, by source.
struct CashflowInflows
{
    double sales = 0.0;
    double customerPayments = 0.0;

    double total() const { return sales + customerPayments; }
    static CashflowInflows fromJson(const Json &json);
};

} // namespace reports
