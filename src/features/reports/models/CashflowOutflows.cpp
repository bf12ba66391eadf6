/*
 * Fills CashflowOutflows from an outflows section, one CashflowFlowAmount::read per key.
 */
#include "features/reports/models/CashflowOutflows.h"

#include "features/reports/models/CashflowFlowAmount.h"

namespace reports {

CashflowOutflows CashflowOutflows::fromJson(const Json &json)
{
    CashflowOutflows outflows;
    outflows.expenses = CashflowFlowAmount::read(json, "expenses");
    // Both keys are added, so a reply sending both counts the two together; CashflowReportFigures
    // takes only one.
    outflows.purchases = CashflowFlowAmount::read(json, "supplier_orders") + CashflowFlowAmount::read(json, "purchases");
    outflows.refunds = CashflowFlowAmount::read(json, "refunds");
    return outflows;
}

} // namespace reports
