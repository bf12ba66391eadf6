/*
 * Strict reader behind the cash-flow screen. Each part ("summary", "inflows", "outflows") and each
 * line within them must be an object, or absent or null. Anything else throws FormatException,
 * prefixed "Cashflow report: " and naming the key. Totals go through strictDecimal and counts
 * through count.
 */
#include "features/reports/models/CashflowReportFigures.h"

#include "core/utils/Exceptions.h"
#include "features/reports/models/ReportFields.h"

namespace {

using reports::ReportFields::count;
using reports::ReportFields::strictDecimal;

[[noreturn]] void refuse(const char *what)
{
    throw FormatException(QStringLiteral("Cashflow report: ") + QLatin1String(what));
}

// The member as an object; null when absent or null.
const Json &part(const Json &object, const char *key)
{
    const Json &value = json::member(object, key);
    // For example, "summary": [] throws "Cashflow report: summary", while a missing or null
    // summary passes through as null.
    if (!value.is_null() && !value.is_object())
        refuse(key);
    return value;
}

CashflowReportFigures::FlowLine line(const Json &section, const char *key)
{
    const Json &value = part(section, key);
    // A null line is passed on as null, and the header documents that it reads as zero total and
    // zero count.
    return {strictDecimal(value, "total"), count(value, "count")};
}

} // namespace

CashflowReportFigures CashflowReportFigures::fromJson(const Json &json)
{
    if (!json.is_object())
        refuse("not an object");
    const Json &summary = part(json, "summary");
    const Json &inflows = part(json, "inflows");
    const Json &outflows = part(json, "outflows");
    CashflowReportFigures figures;
    figures.totalInflow = strictDecimal(summary, "total_inflow");
    figures.totalOutflow = strictDecimal(summary, "total_outflow");
    figures.netCashFlow = strictDecimal(summary, "net_cash_flow");
    figures.sales = line(inflows, "sales");
    figures.customerPayments = line(inflows, "customer_payments");
    figures.expenses = line(outflows, "expenses");
    // "supplier_orders" is used whenever it is non-null; only otherwise is "purchases" read. The
    // two are never added.
    figures.purchases = line(outflows, json::member(outflows, "supplier_orders").is_null() ? "purchases"
                                                                                           : "supplier_orders");
    return figures;
}
