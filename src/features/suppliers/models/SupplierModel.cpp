/*
 * Converts SupplierModel to and from JSON. fromJson requires an object and reads each text member
 * through textForm, where a missing or null value becomes no value; id, name and phone then fall
 * back to an empty string. toJson writes every optional member back, as null when it is absent.
 */
#include "features/suppliers/models/SupplierModel.h"

#include "core/utils/DecimalConverter.h"
#include "features/shared/models/RecordReader.h"

namespace {

std::optional<QString> textForm(const Json &json, const char *key)
{
    const Json &value = json::member(json, key);
    if (value.is_null())
        return std::nullopt;
    // Any non-null value becomes its display text, so a numeric id still reads as text.
    return json::displayText(value);
}

Json textOrNull(const std::optional<QString> &text)
{
    return text ? Json(json::toStd(*text)) : Json(nullptr);
}

} // namespace

SupplierModel SupplierModel::fromJson(const Json &json)
{
    RecordReader::requireObject(json);
    SupplierModel supplier;
    supplier.id = textForm(json, "id").value_or(QString());
    supplier.name = textForm(json, "name").value_or(QString());
    supplier.company = textForm(json, "company");
    supplier.phone = textForm(json, "phone").value_or(QString());
    supplier.email = textForm(json, "email");
    supplier.address = textForm(json, "address");
    supplier.notes = textForm(json, "notes");
    supplier.description = textForm(json, "description");
    // A missing is_active leaves the supplier active.
    supplier.isActive = RecordReader::boolOr(json, "is_active", true);
    // The balance comes from DecimalConverter, whatever JSON type the member holds.
    supplier.balance = DecimalConverter::fromJson(json::member(json, "balance"));
    supplier.shopId = textForm(json, "shop_id");
    return supplier;
}

Json SupplierModel::toJson() const
{
    Json json = Json::object();
    json["id"] = json::toStd(id);
    json["name"] = json::toStd(name);
    json["company"] = textOrNull(company);
    json["phone"] = json::toStd(phone);
    json["email"] = textOrNull(email);
    json["address"] = textOrNull(address);
    json["notes"] = textOrNull(notes);
    json["description"] = textOrNull(description);
    json["is_active"] = isActive;
    // The balance is written as a plain number, not in the form it was read from.
    json["balance"] = balance;
    json["shop_id"] = textOrNull(shopId);
    return json;
}
