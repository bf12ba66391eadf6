/*
 * Reads and writes one sale-return line. fromJson requires an object, reads paired keys through
 * the ReturnFields helpers, and takes the quantity from "quantity" or "quantity_returned". toJson
 * writes only the fields a create request carries, under the primary keys.
 */
#include "features/returns/models/SaleReturnItemModel.h"

#include "features/returns/models/ReturnFields.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

using namespace ReturnFields;

namespace {

// "quantity", else "quantity_returned": a JSON number cut toward zero.
qint64 returnedQuantity(const Json &object)
{
    // The fallback key is used only when "quantity" is null or absent. If both keys are missing,
    // the quantity is 0.
    const char *key = json::isNullOrMissing(object, "quantity") ? "quantity_returned" : "quantity";
    return SaleFields::optionalTruncatedInteger(object, key).value_or(0);
}

} // namespace

SaleReturnItemModel SaleReturnItemModel::fromJson(const Json &json)
{
    const Json &object = RecordReader::requireObject(json);
    SaleReturnItemModel item;
    item.id = text(json::member(object, "id"));
    item.saleReturnId = optionalText(either(object, "sale_return_id", "sale_return"));
    item.productId = text(either(object, "product_id", "product"));
    item.productName = strictString(object, "product_name");
    item.quantity = returnedQuantity(object);
    item.unitPrice = amount(json::member(object, "unit_price"));
    item.totalPrice = amount(json::member(object, "total_price"));
    item.reason = strictString(object, "reason");
    return item;
}

Json SaleReturnItemModel::toJson() const
{
    // id, saleReturnId and productName are not written, so a round trip through toJson loses them.
    Json json = Json::object();
    json["product_id"] = json::toStd(productId);
    json["quantity"] = quantity;
    json["unit_price"] = unitPrice;
    json["total_price"] = totalPrice;
    json["reason"] = reason ? Json(json::toStd(*reason)) : Json();
    return json;
}
