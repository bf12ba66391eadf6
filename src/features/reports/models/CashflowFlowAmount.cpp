/*
 * Reads one flow amount under key, whether it is sent as a bare value or as an object carrying
 * "total".
 */
#include "features/reports/models/CashflowFlowAmount.h"

#include "features/reports/models/ReportFields.h"

namespace reports::CashflowFlowAmount {

double read(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    // Both {"sales":{"total":"12.5"}} and {"sales":12.5} reach lenientNumber with the same value.
    return ReportFields::lenientNumber(value.is_object() ? json::member(value, "total") : value);
}

} // namespace reports::CashflowFlowAmount
