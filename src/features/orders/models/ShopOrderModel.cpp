/*
 * Reads a whole stock order and reads its lines through OrderItemModel, so one bad line fails the
 * order. Members are read in a fixed order and the first wrong one throws, which leaves the later
 * members unchecked.
 */
#include "features/orders/models/ShopOrderModel.h"

#include "core/utils/Exceptions.h"
#include "features/orders/models/OrderFields.h"

using namespace OrderFields;

ShopOrderModel ShopOrderModel::fromJson(const Json &json)
{
    object(json, "an order");
    ShopOrderModel order;
    order.id = text(json, "id");
    order.orderNumber = text(json, "order_number");
    order.status = text(json, "status");
    order.subtotal = money(json, "subtotal");
    order.total = money(json, "total");
    order.notes = optText(json, "notes");
    order.contactName = optText(json, "contact_name");
    order.contactPhone = optText(json, "contact_phone");
    order.deliveryAddress = optText(json, "delivery_address");
    const Json &items = json::member(json, "items");
    // A missing or null items member leaves the order with no lines, and any type other than a
    // list throws.
    if (!items.is_null()) {
        if (!items.is_array())
            throw FormatException(QStringLiteral("\"items\" must be a list or null"));
        for (const Json &item : items)
            order.items.append(OrderItemModel::fromJson(item));
    }
    order.createdAt = dateTime(json, "created_at");
    // These members are checked for type and dropped; the timestamps that follow must each be
    // null, missing or ISO 8601 text.
    for (const char *checked : {"shop_name", "region_name", "status_display", "payment_reference", "payment_method"})
        optText(json, checked);
    for (const char *checked : {"updated_at", "confirmed_at", "paid_at", "dispatched_at", "delivered_at"})
        checkOptionalDateTime(json, checked);
    return order;
}
