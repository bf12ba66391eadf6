/*
 * Fills CashflowInflows from an inflows section: one CashflowFlowAmount::read each for "sales" and
 * "customer_payments".
 */
#include "features/reports/models/CashflowInflows.h"

#include "features/reports/models/CashflowFlowAmount.h"

namespace reports {

CashflowInflows CashflowInflows::fromJson(const Json &json)
{
    CashflowInflows inflows;
    inflows.sales = CashflowFlowAmount::read(json, "sales");
    inflows.customerPayments = CashflowFlowAmount::read(json, "customer_payments");
    return inflows;
}

} // namespace reports
