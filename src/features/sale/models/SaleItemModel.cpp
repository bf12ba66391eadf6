/*
 * Converts one sale line between its JSON form and SaleItemModel, and hashes it to match the
 * defaulted equality. fromJson reads money and the quantity leniently through SaleFields, so a
 * line with odd numbers still loads, while the product id and name must be text. toJson writes the
 * same keys back, with absent optional members as null.
 */
#include "features/sale/models/SaleItemModel.h"

#include "core/models/RecordFields.h"
#include "features/sale/models/SaleFields.h"
#include "features/shared/models/RecordReader.h"

#include <QHash>

using namespace SaleFields;

SaleItemModel SaleItemModel::fromJson(const Json &json)
{
    RecordReader::requireObject(json);
    SaleItemModel item;
    // A fractional id such as 12.9 becomes 12; an absent or null id leaves the member empty.
    item.id = optionalTruncatedInteger(json, "id");
    item.productId = RecordReader::requireString(json, "product_id");
    item.productName = RecordReader::requireString(json, "product_name");
    item.quantity = _parseInt(json::member(json, "quantity"));
    item.unitPrice = _parseDouble(json::member(json, "unit_price"));
    item.costPrice = _parseDouble(json::member(json, "cost_price"));
    item.subtotal = _parseDouble(json::member(json, "subtotal"));
    item.discount = _parseDouble(json::member(json, "discount"));
    item.discountAmount = _parseDouble(json::member(json, "discount_amount"));
    // The line total is read from "total_price", and toJson writes it back under that same key.
    item.total = _parseDouble(json::member(json, "total_price"));
    item.productImage = RecordReader::optionalString(json, "product_image");
    item.productSku = RecordReader::optionalString(json, "product_code");
    item.unitSymbol = RecordReader::optionalString(json, "unit_symbol");
    return item;
}

Json SaleItemModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id ? Json(*id) : Json(nullptr);
    json["product_id"] = json::toStd(productId);
    json["product_name"] = json::toStd(productName);
    json["quantity"] = quantity;
    json["unit_price"] = unitPrice;
    json["cost_price"] = costPrice;
    json["subtotal"] = subtotal;
    json["discount"] = discount;
    json["discount_amount"] = discountAmount;
    json["total_price"] = total;
    json["product_image"] = RecordFields::toJson(productImage);
    json["product_code"] = RecordFields::toJson(productSku);
    json["unit_symbol"] = RecordFields::toJson(unitSymbol);
    return json;
}

size_t qHash(const SaleItemModel &item, size_t seed)
{
    // The presence flag is hashed along with value_or(0), so an absent id and an id of 0 give
    // different hashes.
    seed = qHashMulti(seed, item.id.has_value(), item.id.value_or(0), item.productId, item.productName, item.quantity);
    seed = qHashMulti(seed, item.unitPrice, item.costPrice, item.subtotal, item.discount, item.discountAmount,
                      item.total);
    for (const auto *text : {&item.productImage, &item.productSku, &item.unitSymbol})
        seed = RecordFields::hashOf(*text, seed);
    return seed;
}
