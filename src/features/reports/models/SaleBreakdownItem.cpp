/*
 * Fills one breakdown sale from its reply object. Invoice number, customer name and payment status
 * use the struct's initial text as textOr's fallback, and an id or sale date that anyAsText gives
 * no value for becomes empty text.
 */
#include "features/reports/models/SaleBreakdownItem.h"

#include "features/reports/models/ReportFields.h"

namespace reports {

SaleBreakdownItem SaleBreakdownItem::fromJson(const Json &json)
{
    using namespace ReportFields;
    SaleBreakdownItem item;
    item.id = anyAsText(json, "id").value_or(QString());
    item.invoiceNumber = textOr(json, "invoice_number", item.invoiceNumber);
    item.saleDate = anyAsText(json, "sale_date").value_or(QString());
    item.createdAt = anyAsText(json, "created_at");
    item.total = lenientNumber(json, "total");
    item.customerName = textOr(json, "customer_name", item.customerName);
    item.paymentStatus = textOr(json, "payment_status", item.paymentStatus);
    // payment_method is read but not stored.
    textOr(json, "payment_method");
    item.itemsCount = ReportFields::count(json, "items_count");
    return item;
}

} // namespace reports
