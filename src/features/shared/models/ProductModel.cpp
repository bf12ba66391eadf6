/*
 * Converts a catalogue product between its JSON record and ProductModel, and answers two questions
 * about its expiry date. fromJson reads each member through the RecordReader helpers and
 * DecimalParser, so a wrongly typed member throws, while dates that cannot be read fall back.
 * toJson writes only the editable members and leaves out the category and unit names and both
 * timestamps. The expiry checks compare against Clock::now(), so their answer changes with time
 * even when the record does not.
 */
#include "features/shared/models/ProductModel.h"

#include "core/utils/Clock.h"
#include "core/utils/DecimalParser.h"
#include "core/utils/IsoDateTime.h"
#include "features/shared/models/RecordReader.h"

using namespace RecordReader;

namespace {

// An absent optional text becomes JSON null, so its key is always written.
Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

} // namespace

ProductModel ProductModel::fromJson(const Json &json)
{
    requireObject(json);
    // Taken once, before any reading, so a record lacking both timestamps gets the same instant
    // for created and updated.
    const QDateTime readAt = Clock::now();

    ProductModel product;
    product.id = requireString(json, "id");
    product.productCode = requireString(json, "product_code");
    product.name = requireString(json, "name");
    product.description = optionalString(json, "description");
    product.barcode = optionalString(json, "barcode");
    product.categoryId = optionalString(json, "category_id");
    product.categoryName = optionalString(json, "category_name");
    product.unitId = optionalString(json, "unit_id");
    product.unitSymbol = optionalString(json, "unit_symbol");
    product.costPrice = DecimalParser::parse(json::member(json, "cost_price"));
    product.sellingPrice = DecimalParser::parse(json::member(json, "selling_price"));
    product.discountPrice = DecimalParser::parseNullable(json::member(json, "discount_price"));
    product.quantity = integerOr(json, "quantity", 0);
    product.lowStockAlert = integerOr(json, "low_stock_alert", 1);
    product.imageUrl = optionalString(json, "image_url");
    product.isActive = boolOr(json, "is_active", true);
    product.isFeatured = boolOr(json, "is_featured", false);
    product.notes = optionalString(json, "notes");
    product.expiryDate = lenientDate(json, "expiry_date");
    // Microseconds are read only when the date itself parsed; an unreadable date leaves the date
    // empty and the microseconds 0.
    product.expiryDateMicroseconds = product.expiryDate ? extraMicroseconds(json, "expiry_date") : 0;
    product.createdAt = lenientDate(json, "created_at").value_or(readAt);
    product.updatedAt = lenientDate(json, "updated_at").value_or(readAt);
    return product;
}

Json ProductModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["product_code"] = json::toStd(productCode);
    json["name"] = json::toStd(name);
    json["description"] = textOrNull(description);
    json["barcode"] = textOrNull(barcode);
    json["category_id"] = textOrNull(categoryId);
    json["unit_id"] = textOrNull(unitId);
    json["cost_price"] = costPrice;
    json["selling_price"] = sellingPrice;
    json["discount_price"] = discountPrice ? Json(*discountPrice) : Json(nullptr);
    json["quantity"] = quantity;
    json["low_stock_alert"] = lowStockAlert;
    json["image_url"] = textOrNull(imageUrl);
    json["is_active"] = isActive;
    json["is_featured"] = isFeatured;
    json["notes"] = textOrNull(notes);
    json["expiry_date"] = expiryDate ? Json(json::toStd(IsoDateTime::format(*expiryDate, expiryDateMicroseconds))) : Json(nullptr);
    return json;
}

bool ProductModel::isExpired() const
{
    return expiryDate && Clock::now() > *expiryDate;
}

bool ProductModel::isExpiringSoon() const
{
    if (!expiryDate)
        return false;
    constexpr qint64 msPerDay = 86'400'000;
    // Example: 36 hours left is 129,600,000 ms, which divides to 1 day and counts as soon. 20
    // hours gives 0, and an expiry already passed gives a negative count; both are false.
    const qint64 days = Clock::now().msecsTo(*expiryDate) / msPerDay; // truncates toward zero
    return days >= 1 && days <= 30;
}
