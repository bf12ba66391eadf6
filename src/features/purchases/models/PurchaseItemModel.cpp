/*
 * Converts one purchase line between backend JSON and PurchaseItemModel. Reading uses the shared
 * PurchaseFields and RecordReader helpers; writing sends only the fields a line carries when it is
 * posted.
 */
#include "features/purchases/models/PurchaseItemModel.h"

#include "features/purchases/models/PurchaseFields.h"
#include "features/shared/models/RecordReader.h"

using namespace PurchaseFields;

PurchaseItemModel PurchaseItemModel::fromJson(const Json &json)
{
    // Anything other than a JSON object is rejected before any member is read.
    RecordReader::requireObject(json);
    PurchaseItemModel item;
    item.id = idText(json, "id");
    // A line with no product id in either form gets an empty productId rather than an absent one.
    item.productId = relatedId(json, "product_id", "product").value_or(QString());
    item.productName = relatedName(json, "product_name", "product");
    item.quantity = RecordReader::integerOr(json, "quantity", 0);
    item.unitPrice = amount(json, "unit_price");
    item.totalPrice = amount(json, "total_price");
    item.discount = amount(json, "discount");
    item.receivedQuantity = RecordReader::integerOr(json, "received_quantity", 0);
    return item;
}

Json PurchaseItemModel::toJson() const
{
    Json json = Json::object();
    // The product goes out by id only. The line's own id and productName are not written.
    json["product_id"] = json::toStd(productId);
    json["quantity"] = quantity;
    json["unit_price"] = unitPrice;
    json["total_price"] = totalPrice;
    json["discount"] = discount;
    json["received_quantity"] = receivedQuantity;
    return json;
}
