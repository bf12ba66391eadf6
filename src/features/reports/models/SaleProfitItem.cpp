/*
 * Fills one sale's revenue, cost and profit from its reply object. Invoice number and customer
 * name fall back to the struct's initial texts, and id and sale date fall back to empty text.
 */
#include "features/reports/models/SaleProfitItem.h"

#include "features/reports/models/ReportFields.h"
#include "features/reports/models/SaleProfitLineItem.h"

namespace reports {

SaleProfitItem SaleProfitItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    SaleProfitItem item;
    item.id = anyAsText(json, "id").value_or(QString());
    item.invoiceNumber = textOr(json, "invoice_number", item.invoiceNumber);
    item.saleDate = anyAsText(json, "sale_date").value_or(QString());
    item.createdAt = anyAsText(json, "created_at");
    item.total = lenientNumber(json, "total");
    item.cogs = lenientNumber(json, "cogs");
    item.profit = lenientNumber(json, "profit");
    item.profitMargin = lenientNumber(json, "profit_margin");
    item.customerName = textOr(json, "customer_name", item.customerName);
    // The items are read as SaleProfitLineItem values and then dropped, since this struct keeps
    // none.
    listOf<SaleProfitLineItem>(json, "items");
    return item;
}

} // namespace reports
