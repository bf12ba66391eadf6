/*
 * Reads one order line strictly: a required id, name and whole-number quantity, lenient money, and
 * four more members that are type-checked but not kept.
 */
#include "features/orders/models/OrderItemModel.h"

#include "features/orders/models/OrderFields.h"

using namespace OrderFields;

OrderItemModel OrderItemModel::fromJson(const Json &json)
{
    object(json, "an order line");
    OrderItemModel item;
    item.id = text(json, "id");
    item.productName = text(json, "product_name");
    item.quantity = integer(json, "quantity");
    item.unitPrice = money(json, "unit_price");
    item.totalPrice = money(json, "total_price");
    // Each of these must be text, null or missing, and its value is discarded.
    for (const char *checked : {"product", "product_sku", "product_description", "unit"})
        optText(json, checked);
    return item;
}
